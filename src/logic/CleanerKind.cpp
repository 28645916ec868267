/*
 * Translates cleaner kinds to names and back through one table, so both directions agree.
 */
#include "logic/CleanerKind.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::logic {

namespace {

// The position is the enum's value: 0 is "seller", 2 is "robot". Reordering changes both lookups.
const char* const names[] = {
    "seller",
    "woman",
    "robot",
};

}  // namespace

std::string name_of(CleanerKind kind) {
  return corva::enum_name(names, kind, CORVA_HERE, "Attempt to take non-existent cleaner name by cleaner id: '");
}

CleanerKind cleaner_kind_type_of(std::string_view name) {
  return corva::enum_value<CleanerKind>(names, name, CORVA_HERE, "Attempt to take non-existent cleaner kind by cleaner name: '");
}

}  // namespace corva::tidewell::logic
