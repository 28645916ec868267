/*
 * Raises a spot's alpha on each update and stops exactly at 1, calling on_alpha_changed only while
 * it still moves.
 */
#include "gui/renderers/ActionSpotBase.hpp"

#include <algorithm>

namespace corva::tidewell::gui {

// Compared as a byte, so 0.999 gives 254 and is not yet shown.
bool ActionSpotBase::is_shown() const { return static_cast<int>(alpha_ * 255.0f) == 255; }

float ActionSpotBase::alpha() const { return alpha_; }

bool ActionSpotBase::on_update(float dt) {
  if (alpha_ < 1.0f) {
    alpha_ = std::min(alpha_ + fade_speed * dt, 1.0f);
    on_alpha_changed();
  }
  return true;
}

}  // namespace corva::tidewell::gui
