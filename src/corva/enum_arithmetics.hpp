#pragma once

#include "corva/Exception.hpp"

// The system's enumerations are numbered from 0 without gaps and end with their
// count. Each declares that end beside it, in its own namespace, so that the
// helpers below find it:
//
//   enum BuildingKind { ..., building_kind_count };
//   constexpr BuildingKind enum_end(BuildingKind) { return building_kind_count; }
//
// Loops run from 0 while the value is below the end, stepping with
// corva::increment_enum.

namespace corva {

// Steps `value` by one; reaching the end is allowed, stepping past it raises
// std::overflow_error "enum overflow".
template <class E>
void increment_enum(E& value) {
  const int current = static_cast<int>(value);
  if (current >= static_cast<int>(enum_end(value)))
    raise_overflow_error(SourceLocation{"inc\\corva/enum_arithmetics", 17, "corva::increment_enum"}, "enum overflow");
  value = static_cast<E>(current + 1);
}

}  // namespace corva
