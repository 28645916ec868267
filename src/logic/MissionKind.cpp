/*
 * Converts mission kinds to their names and back through one table shared by both directions.
 */
#include "logic/MissionKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic {

namespace {

// Ordered by enum value: mission-time is at 0 and mission-composite at 8, so a new kind needs its
// name at its own value's position.
const char* const names[] = {
    "mission-time",
    "mission-money",
    "mission-served-customers",
    "mission-served-customer-kind",
    "mission-served-customers-kind",
    "mission-took-item",
    "mission-took-items",
    "mission-items-count",
    "mission-composite",
};

}  // namespace

std::string name_of(MissionKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent item name by item id: '");
}

MissionKind mission_kind_type_of(std::string_view name) {
  return corva::enum_value<MissionKind>(names, name, CORVA_HERE, "Attempt to take non-existent item id by item name: '");
}

}  // namespace corva::tidewell::logic
