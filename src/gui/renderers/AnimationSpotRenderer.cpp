/*
 * Moves a frame animation by its velocity and acceleration and finishes it when its time runs out.
 * The state sits in Impl, where position is the centre and the spot's corner is derived from it
 * after each change. An update does nothing unless the spot is playing, so a stopped one neither
 * moves nor uses up its time.
 */
#include "gui/renderers/AnimationSpotRenderer.hpp"

#include <cmath>
#include <limits>

#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/Image.hpp"
#include "engine/KiteAppBase.hpp"

namespace corva::tidewell::gui {

namespace {

// Without an application object this counts as no 3-D display.
bool drawing_through_3d() { return Kite::gAppBase != nullptr && Kite::gAppBase->Is3DAccelerated(); }

}  // namespace

struct AnimationSpotRenderer::Impl {
  // Declared before the spot, and so destroyed after it, because the spot is given only a raw
  // pointer to the image.
  std::shared_ptr<Kite::Image> animation;
  kite::AnimationSpot spot;
  math::Vector2<float> position;
  math::Vector2<float> velocity;
  math::Vector2<float> acceleration;
  float time_left = 0.0f;
  bool draw_without_acceleration = false;

  // The corner is the centre minus half the frame, the halves truncated; the
  // spot keeps the fraction.
  void place() {
    // A 33 by 20 frame centred at (100.5, 50) gets its corner at (84.5, 40).
    const math::Point2<int> size = spot.box_size();
    spot.set_exact_position(position.x - static_cast<float>(size.x / 2), position.y - static_cast<float>(size.y / 2));
  }
};

AnimationSpotRenderer::AnimationSpotRenderer(std::shared_ptr<Kite::Image> animation,
                                             const math::Vector2<float>& position, float rotation,
                                             const math::Vector2<float>& velocity,
                                             const math::Vector2<float>& acceleration, float start, float end,
                                             bool additive, int layer, bool loop, bool draw_without_acceleration)
    : BasicRenderer(layer), impl_(std::make_unique<Impl>()) {
  impl_->animation = std::move(animation);
  impl_->position = position;
  impl_->velocity = velocity;
  impl_->acceleration = acceleration;
  impl_->time_left = end - start;
  impl_->draw_without_acceleration = draw_without_acceleration;
  kite::AnimationSpot& spot = impl_->spot;
  spot.set_animation(impl_->animation.get());
  spot.set_loop(false);
  spot.set_play_time(end);
  spot.set_rotation(rotation);
  if (loop) {
    spot.set_loop(true);
    // Infinity less a finite dt is still infinity, so the countdown in update needs no special
    // case for looping.
    impl_->time_left = std::numeric_limits<float>::infinity();
  }
  if (additive) spot.set_additive(true);
  play();
}

AnimationSpotRenderer::~AnimationSpotRenderer() = default;

// Only the frames restart: time_left, velocity and position keep their values, so another call
// does not lengthen the renderer's life.
void AnimationSpotRenderer::play() {
  impl_->spot.play();
  impl_->spot.set_time(0.0f);
  impl_->place();
}

kite::AnimationSpot& AnimationSpotRenderer::spot() { return impl_->spot; }

const math::Vector2<float>& AnimationSpotRenderer::position() const { return impl_->position; }

// Without frames the spot would never count down.
bool AnimationSpotRenderer::is_finished() const { return impl_->time_left <= 0.0f || !impl_->spot.has_animation(); }

void AnimationSpotRenderer::draw(Kite::Graphics& g) {
  if (impl_->draw_without_acceleration || drawing_through_3d()) impl_->spot.draw(&g);
}

void AnimationSpotRenderer::update(float dt) {
  if (!impl_->spot.is_playing()) return;
  impl_->time_left -= dt;
  // Velocity advances before position and already counts in the same step: from rest, an
  // acceleration of 10 and a dt of 0.1 give a velocity of 1 and a move of 0.1.
  impl_->velocity.x += dt * impl_->acceleration.x;
  impl_->velocity.y += dt * impl_->acceleration.y;
  impl_->position.x += dt * impl_->velocity.x;
  impl_->position.y += dt * impl_->velocity.y;
  impl_->place();
  impl_->spot.update(dt);
}

math::Point2<int> AnimationSpotRenderer::sort_point() const { return math::round_to_point2(impl_->position); }

}  // namespace corva::tidewell::gui
