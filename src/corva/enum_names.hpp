#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "corva/Exception.hpp"

// Name tables of enumerations: one string per value, index = value. Each
// enumeration's `name_of` and reverse lookup (`..._type_of`) are one-line calls
// of these, with the messages and source locations of their own unit:
//
//   std::string name_of(BuildingKind kind) {
//     return corva::enum_name(building_names, kind, CORVA_HERE,
//                             "Attempt to take non-existent building name by building id: '");
//   }

namespace corva {

// The table's entry for `value`; a value outside the table (negative ones too)
// raises std::runtime_error with `message_prefix` + the value + "'".
std::string enum_name(const char* const* table, std::size_t count, int value, const SourceLocation& location,
                      const char* message_prefix);

template <std::size_t N, class E>
std::string enum_name(const char* const (&table)[N], E value, const SourceLocation& location,
                      const char* message_prefix) {
  return enum_name(table, N, static_cast<int>(value), location, message_prefix);
}

// The index of the first entry equal to `name`; no match raises
// std::runtime_error with `message_prefix` + the name + "'".
int enum_index(const char* const* table, std::size_t count, std::string_view name, const SourceLocation& location,
               const char* message_prefix);

template <class E, std::size_t N>
E enum_value(const char* const (&table)[N], std::string_view name, const SourceLocation& location,
             const char* message_prefix) {
  return static_cast<E>(enum_index(table, N, name, location, message_prefix));
}

}  // namespace corva
