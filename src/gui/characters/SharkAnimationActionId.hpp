#pragma once

#include <string>

namespace corva::tidewell::gui {

// What the shark's picture shows.
// Its names make up the file names of the pictures.
enum SharkAnimationActionId : int {
  shark_action_stand = 0,
  shark_action_move = 1,
  shark_action_fear = 2,
  shark_action_jump = 3,
  shark_action_count
};

// The end of the values, for corva::increment_enum.
constexpr SharkAnimationActionId enum_end(SharkAnimationActionId) { return shark_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(SharkAnimationActionId id);

}  // namespace corva::tidewell::gui
