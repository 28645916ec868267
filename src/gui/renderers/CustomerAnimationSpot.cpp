/*
 * Forwards to a spot of image frames, adding a hold that feeds it zero time instead of stopping
 * it, since a stop would lose the current frame.
 */
#include "gui/renderers/CustomerAnimationSpot.hpp"

namespace corva::tidewell::gui {

void CustomerAnimationSpot::play() { spot_.play(); }

void CustomerAnimationSpot::stop() { spot_.stop(); }

float CustomerAnimationSpot::play_time() const { return spot_.play_time(); }

math::Rectangle2<int> CustomerAnimationSpot::bounds() const { return truncated(spot_.bounds()); }

int CustomerAnimationSpot::fps() const {
  const float seconds = spot_.play_time();
  if (held_ || seconds <= 0.0f) return 0;
  // 12 frames over 0.5 seconds give 24.
  return static_cast<int>(static_cast<float>(spot_.frames_count()) / seconds);
}

void CustomerAnimationSpot::set_fps(unsigned int fps) {
  held_ = fps == 0;
  // Skipped at 0, which would divide by zero and lose the length of one pass; 12 frames at 24 give
  // 0.5 seconds.
  if (!held_) spot_.set_play_time(static_cast<float>(spot_.frames_count()) / static_cast<float>(fps));
}

void CustomerAnimationSpot::set_position(const math::Point2<int>& position) { spot_.set_position(position); }

void CustomerAnimationSpot::set_alpha(float alpha) { spot_.set_alpha(alpha); }

void CustomerAnimationSpot::update(float dt) { spot_.update(held_ ? 0.0f : dt); }

void CustomerAnimationSpot::draw(Kite::Graphics& graphics) { spot_.draw(&graphics); }

}  // namespace corva::tidewell::gui
