/*
 * Passes a beach's state to and from object streams through the shared enum helpers, returning the
 * stream so that calls can be chained.
 */
#include "core/BeachState.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva::tidewell::core {

corva::io::OStream& operator<<(corva::io::OStream& stream, BeachState state) {
  corva::io::write_enum(stream, state);
  return stream;
}

corva::io::IStream& operator>>(corva::io::IStream& stream, BeachState& state) {
  corva::io::read_enum(stream, state);
  return stream;
}

}  // namespace corva::tidewell::core
