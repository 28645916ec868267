/*
 * Finds an action's name by using its number as the index into a table that keeps the enum's
 * order: 4 gives "rubber-ring".
 */
#include "gui/characters/CustomerAnimationActionId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {

// The names go into picture file names, so the mix of hyphens and underscores has to stay as it
// is.
const char* const names[] = {
    "stand",
    "move",
    "lie",
    "matrass",
    "rubber-ring",
    "parachute",
    "diving",
    "deep-diving",
    "surfing",
    "ski",
    "wind-surfing",
    "aquapark",
    "playground",
    "satisfied_stand",
    "satisfied_lie",
    "goodbye_happy",
    "goodbye_not_happy",
    "fake",
};

}  // namespace

std::string name_of(CustomerAnimationActionId id) {
  return corva::enum_name(names, id, CORVA_HERE, "Attempt to take non-existent customer's animation action name by its id: '");
}

}  // namespace corva::tidewell::gui
