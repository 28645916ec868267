/*
 * Turns a shark action into the word used in its picture's file name.
 */
#include "gui/characters/SharkAnimationActionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

// Ordered as the enum: index 2 must stay "fear".
const char* const names[] = {
    "stand",
    "move",
    "fear",
    "jump",
};

}  // namespace

std::string name_of(SharkAnimationActionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent shark's animation action name by its id: '");
}

}  // namespace corva::tidewell::gui
