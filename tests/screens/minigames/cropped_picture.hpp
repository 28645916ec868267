#pragma once

// The part of a presented frame that a control covers, for golden pictures
// of a control drawn over whatever screen lies beneath it.

#include "corva/kite/screens/Control.hpp"
#include "support/GoldenPicture.hpp"

namespace minigame_test {

inline test_support::RgbaPicture cropped_to(const test_support::RgbaPicture& frame,
                                            const corva::kite::Control& control) {
  const auto at = control.absolute_position();
  const auto size = control.dimensions();
  return test_support::Cropped(frame, at.x, at.y, size.width, size.height);
}

}  // namespace minigame_test
