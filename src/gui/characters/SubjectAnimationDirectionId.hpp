#pragma once

#include <string>

namespace corva::tidewell::gui {

// The eight directions a character faces. The left-hand ones (left, up-left,
// down-left) are the mirror images of the right-hand ones; several controllers
// draw them from the right-hand pictures, mirrored.
// Its names make up the file names of the pictures.
enum SubjectAnimationDirectionId : int {
  direction_up = 0,
  direction_down = 1,
  direction_left = 2,
  direction_right = 3,
  direction_up_left = 4,
  direction_up_right = 5,
  direction_down_left = 6,
  direction_down_right = 7,
  direction_count
};

// The end of the values, for corva::increment_enum.
constexpr SubjectAnimationDirectionId enum_end(SubjectAnimationDirectionId) { return direction_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(SubjectAnimationDirectionId id);

}  // namespace corva::tidewell::gui
