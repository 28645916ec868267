/*
 * Plays a 3-D animation through its render, with the frame rate turned into a speed factor and the
 * measured drawn box cached until the render is replaced, moved or updated.
 */
#include "gui/renderers/CustomerAnimation3dSpot.hpp"

#include <algorithm>

#include "animation/AnimationRender.hpp"

namespace corva::tidewell::gui {

void CustomerAnimation3dSpot::set_render(std::shared_ptr<kite::a3d::AnimationRender> render) {
  drawn_.reset();
  render_ = std::move(render);
}

void CustomerAnimation3dSpot::play() { playing_ = true; }

void CustomerAnimation3dSpot::stop() { playing_ = false; }

float CustomerAnimation3dSpot::play_time() const { return render_->play_time(); }

math::Rectangle2<int> CustomerAnimation3dSpot::bounds() const {
  return truncated(render_->out_box());
}

math::Rectangle2<int> CustomerAnimation3dSpot::drawn_bounds() const {
  // When the render reports no drawn box, the whole box is cached instead.
  if (!drawn_) drawn_ = render_->drawn_box().value_or(bounds());
  return *drawn_;
}

int CustomerAnimation3dSpot::fps() const { return static_cast<int>(speed_ * nominal_fps); }

// 30 frames per second give a speed of 2; 0 gives 0, so updates then advance the render by no
// time.
void CustomerAnimation3dSpot::set_fps(unsigned int fps) { speed_ = static_cast<float>(fps) / nominal_fps; }

void CustomerAnimation3dSpot::set_position(const math::Point2<int>& position) {
  drawn_.reset();
  render_->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
}

void CustomerAnimation3dSpot::set_alpha(float alpha) {
  // The cast truncates: an alpha of 0.5 becomes 127.
  const int value = static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  render_->set_color(Kite::Color(255, 255, 255, value));
}

void CustomerAnimation3dSpot::update(float dt) {
  drawn_.reset();
  if (playing_) render_->update(speed_ * dt);
}

void CustomerAnimation3dSpot::draw(Kite::Graphics& graphics) {
  // A stopped picture is not drawn at all, rather than shown frozen.
  if (playing_) render_->render(graphics);
}

}  // namespace corva::tidewell::gui
