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
  test_support::RgbaPicture part{size.width, size.height, {}};
  for (int y = 0; y < size.height; ++y) {
    const auto row = frame.rgba.begin() + ((at.y + y) * frame.width + at.x) * 4;
    part.rgba.insert(part.rgba.end(), row, row + size.width * 4);
  }
  return part;
}

}  // namespace minigame_test
