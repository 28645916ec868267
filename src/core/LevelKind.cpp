/*
 * Converts level kinds to and from their names through one table, so both directions agree.
 */
#include "core/LevelKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::core {

namespace {

// Indexed by the value of LevelKind: 0 is "normal", 1 is "search". A new kind needs its name at
// the matching position.
const char* const level_kind_names[] = {"normal", "search"};

}  // namespace

LevelKind level_kind_type_of(std::string_view name) {
  return enum_value<LevelKind>(level_kind_names, name, CORVA_HERE,
                               "Attempt to take non-existent level kind by level name: '");
}

std::string name_of(LevelKind kind) {
  return enum_name(level_kind_names, kind, CORVA_HERE, "Attempt to take non-existent level name by level id: '");
}

}  // namespace corva::tidewell::core
