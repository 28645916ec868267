#pragma once

#include <string>

namespace corva::tidewell::gui {

// What the cleaning woman's picture shows.
// Its names make up the file names of the pictures.
enum CleaningWomanAnimationActionId : int {
  cleaning_woman_action_stand = 0,
  cleaning_woman_action_move = 1,
  cleaning_woman_action_clean = 2,
  cleaning_woman_action_fake = 3,
  cleaning_woman_action_count
};

// The end of the values, for corva::increment_enum.
constexpr CleaningWomanAnimationActionId enum_end(CleaningWomanAnimationActionId) { return cleaning_woman_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(CleaningWomanAnimationActionId id);

}  // namespace corva::tidewell::gui
