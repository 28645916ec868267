/*
 * Turns a rescuer action into the word used in its picture's file name.
 */
#include "gui/characters/RescuerAnimationActionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

// Looked up by enum value: 1 is "throw". Keep both orders equal.
const char* const names[] = {
    "stand",
    "throw",
    "fake",
};

}  // namespace

std::string name_of(RescuerAnimationActionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent rescuer's animation action name by its id: '");
}

}  // namespace corva::tidewell::gui
