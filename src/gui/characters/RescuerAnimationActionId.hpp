#pragma once

#include <string>

namespace corva::tidewell::gui {

// What the rescuer's picture shows.
// Its names make up the file names of the pictures.
enum RescuerAnimationActionId : int {
  rescuer_action_stand = 0,
  rescuer_action_throw = 1,
  rescuer_action_fake = 2,
  rescuer_action_count
};

// The end of the values, for corva::increment_enum.
constexpr RescuerAnimationActionId enum_end(RescuerAnimationActionId) { return rescuer_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(RescuerAnimationActionId id);

}  // namespace corva::tidewell::gui
