/*
 * Finds an action's name by using its number as the index into a table, so the table must keep the
 * enum's order: 2 gives "clean".
 */
#include "gui/characters/CleaningRobotAnimationActionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

const char* const names[] = {
    "stand",
    "move",
    "clean",
    "fake",
};

}  // namespace

std::string name_of(CleaningRobotAnimationActionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent cleaning_robot's animation action name by its id: '");
}

}  // namespace corva::tidewell::gui
