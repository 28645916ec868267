/*
 * Streams a level's state through the shared enum helpers, each operator returning the stream so
 * that calls can be chained.
 */
#include "core/LevelState.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva::tidewell::core {

corva::io::OStream& operator<<(corva::io::OStream& stream, LevelState state) {
  corva::io::write_enum(stream, state);
  return stream;
}

corva::io::IStream& operator>>(corva::io::IStream& stream, LevelState& state) {
  // Check the stream before relying on state, since a byte out of range fails the read.
  corva::io::read_enum(stream, state);
  return stream;
}

}  // namespace corva::tidewell::core
