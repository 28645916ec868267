#include "corva/kite/screens/GradualAppearance.hpp"

#include <climits>
#include <cmath>

#include "corva/kite/screens/TextSpot.hpp"

namespace corva::kite {

// A negative step would never end: it shows the whole text as 0 does.
void GradualAppearance::set(int chars_per_step, float step_time) {
  chars_per_step_ = chars_per_step;
  step_time_ = step_time;
  appearing_ = step_time > 0.0f;
}

void GradualAppearance::restart(TextSpot& spot) {
  if (!appearing_) return;
  accumulated_ = 0.0f;
  fraction_ = 0.0f;
  shown_ = 0;
  appearing_count_ = chars_per_step_;
  spot.set_appearing_chars(appearing_count_, 0.0f);
  spot.set_shown_chars(0);
}

// Whole steps are counted at once rather than taken off one by one, so that
// a step far shorter than the frame neither spins nor stalls on rounding.
void GradualAppearance::update(TextSpot& spot, float dt) {
  if (!appearing_) return;
  accumulated_ += dt;
  if (step_time_ < accumulated_) {
    // A step ends only once the time has strictly passed it.
    const double steps = std::ceil(static_cast<double>(accumulated_) / step_time_) - 1.0;
    accumulated_ -= static_cast<float>(steps * step_time_);
    const double shown = shown_ + steps * chars_per_step_;
    shown_ = shown >= INT_MAX ? INT_MAX : static_cast<int>(shown);
  }
  fraction_ = accumulated_ / step_time_;
  spot.set_shown_chars(shown_);
  spot.set_appearing_chars(appearing_count_, fraction_);
}

void GradualAppearance::show_all(TextSpot& spot) {
  shown_ = static_cast<int>(spot.text().size());
  spot.set_shown_chars(shown_);
}

bool GradualAppearance::is_complete(const TextSpot& spot) const {
  return static_cast<std::size_t>(shown_) >= spot.text().size();
}

}  // namespace corva::kite
