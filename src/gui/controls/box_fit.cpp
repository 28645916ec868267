/*
 * Scales a box by its tighter axis: 100 by 50 into 200 by 200 gives min(2, 4) = 2, so neither side
 * sticks out.
 */
#include "gui/controls/box_fit.hpp"

#include <algorithm>
#include <limits>

namespace corva::tidewell::gui {

float fit_factor(int width, int height, float box_width, float box_height) {
  float fit = std::numeric_limits<float>::max();
  if (box_width > 0.0F) fit = std::min(fit, static_cast<float>(width) / box_width);
  if (box_height > 0.0F) fit = std::min(fit, static_cast<float>(height) / box_height);
  return fit == std::numeric_limits<float>::max() ? 1.0F : fit;
}

}  // namespace corva::tidewell::gui
