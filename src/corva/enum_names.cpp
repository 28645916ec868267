/*
 * Translates between enumeration values and names through a string table, one way by index, the
 * other by linear search; a miss raises.
 */
#include "corva/enum_names.hpp"

namespace corva {

std::string enum_name(const char* const* table, std::size_t count, int value, const SourceLocation& location,
                      const char* message_prefix) {
  // The cast makes a negative value huge, -1 becoming 4294967295 with a 32-bit int, so one
  // comparison rejects both ends.
  if (static_cast<unsigned>(value) < count) return table[value];
  const std::string message = message_prefix + std::to_string(value) + "'";
  raise_runtime_error(location, message.c_str());
}

int enum_index(const char* const* table, std::size_t count, std::string_view name, const SourceLocation& location,
               const char* message_prefix) {
  for (std::size_t index = 0; index < count; ++index)
    if (name == table[index]) return static_cast<int>(index);
  const std::string message = message_prefix + std::string(name) + "'";
  raise_runtime_error(location, message.c_str());
}

}  // namespace corva
