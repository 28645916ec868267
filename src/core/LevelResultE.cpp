/*
 * Streams a level result through the shared enum helpers, each operator returning the stream so
 * that calls can be chained.
 */
#include "core/LevelResultE.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva::tidewell::core {

corva::io::OStream& operator<<(corva::io::OStream& stream, LevelResultE value) {
  corva::io::write_enum(stream, value);
  return stream;
}

corva::io::IStream& operator>>(corva::io::IStream& stream, LevelResultE& value) {
  // A byte out of range fails the stream, so the stream's state tells whether value may be used.
  corva::io::read_enum(stream, value);
  return stream;
}

}  // namespace corva::tidewell::core
