/*
 * Turns a direction id into its name through a table indexed by the id's value, so the table must
 * keep the enumeration's order: 4 gives up-left.
 */
#include "gui/characters/SubjectAnimationDirectionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

const char* const names[] = {
    "up",
    "down",
    "left",
    "right",
    "up-left",
    "up-right",
    "down-left",
    "down-right",
};

}  // namespace

std::string name_of(SubjectAnimationDirectionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent subject's animation direction name by its id: '");
}

}  // namespace corva::tidewell::gui
