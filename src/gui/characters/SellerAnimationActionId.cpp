/*
 * Turns a seller action into the word used in its picture's file name.
 */
#include "gui/characters/SellerAnimationActionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

// The position is the enum value: index 6 must stay "ice_cream".
const char* const names[] = {
    "stand",
    "move",
    "welcome",
    "cream",
    "trash",
    "cocktail",
    "ice_cream",
    "juice",
    "mineral_water",
    "sandwich",
};

}  // namespace

std::string name_of(SellerAnimationActionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent seller's animation action name by its id: '");
}

}  // namespace corva::tidewell::gui
