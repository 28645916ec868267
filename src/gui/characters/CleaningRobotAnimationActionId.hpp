#pragma once

#include <string>

namespace corva::tidewell::gui {

// What the cleaning robot's picture shows.
// Its names make up the file names of the pictures.
enum CleaningRobotAnimationActionId : int {
  cleaning_robot_action_stand = 0,
  cleaning_robot_action_move = 1,
  cleaning_robot_action_clean = 2,
  cleaning_robot_action_fake = 3,
  cleaning_robot_action_count
};

// The end of the values, for corva::increment_enum.
constexpr CleaningRobotAnimationActionId enum_end(CleaningRobotAnimationActionId) { return cleaning_robot_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(CleaningRobotAnimationActionId id);

}  // namespace corva::tidewell::gui
