/*
 * Wraps one animation spot as a control: playback settings go straight to the spot, and on_draw
 * draws it. Every constructor creates a spot, so the forwarding methods need no null check. The
 * owner has to call update for time to advance; play, stop and an update that reports a change
 * request the redraw, while the plain setters do not.
 */
#include "corva/kite/screens/StaticAnimation.hpp"

#include <cmath>
#include <exception>

#include "corva/kite/screens/AnimationSpot.hpp"

namespace corva::kite {

namespace {

// Returns a spot even when loading fails. Only errors derived from std::exception are swallowed;
// others reach the constructor's caller.
std::shared_ptr<AnimationSpot> loaded_spot(const std::string& skin_path) {
  auto spot = std::make_shared<AnimationSpot>();
  try {
    load_animation_spot_animation(*spot, skin_path);
  } catch (const std::exception&) {
    // A half-described animation still shows what it has.
  }
  return spot;
}

}  // namespace

struct StaticAnimation::Impl {
  std::shared_ptr<AnimationSpot> spot;
};

StaticAnimation::StaticAnimation() : impl_(std::make_unique<Impl>()) {
  impl_->spot = std::make_shared<AnimationSpot>();
}

StaticAnimation::StaticAnimation(Control& parent, const std::string& skin_path)
    : Control(parent, skin_path, "lang_property_manager_id"), impl_(std::make_unique<Impl>()) {
  impl_->spot = loaded_spot(skin_path);
}

StaticAnimation::StaticAnimation(const std::string& skin_path)
    : Control(skin_path, "lang_property_manager_id"), impl_(std::make_unique<Impl>()) {
  impl_->spot = loaded_spot(skin_path);
}

// Defaulted here, where Impl is complete and can be deleted.
StaticAnimation::~StaticAnimation() = default;

void StaticAnimation::on_draw(Kite::Graphics& g) { impl_->spot->draw(&g); }

void StaticAnimation::set_animation(Kite::Image* image) { impl_->spot->set_animation(image); }
bool StaticAnimation::has_animation() const { return impl_->spot->has_animation(); }
void StaticAnimation::set_play_time(float seconds) { impl_->spot->set_play_time(seconds); }
float StaticAnimation::play_time() const { return impl_->spot->play_time(); }
void StaticAnimation::set_time(float seconds) { impl_->spot->set_time(seconds); }
float StaticAnimation::time() const { return impl_->spot->time(); }
void StaticAnimation::set_loop(bool loop) { impl_->spot->set_loop(loop); }
bool StaticAnimation::is_loop() const { return impl_->spot->is_loop(); }
void StaticAnimation::set_additive(bool) { impl_->spot->set_additive(true); }
bool StaticAnimation::is_additive() const { return impl_->spot->is_additive(); }
void StaticAnimation::set_hidden_when_stopped(bool hidden) { impl_->spot->set_hidden_when_stopped(hidden); }
bool StaticAnimation::is_playing() const { return impl_->spot->is_playing(); }
void StaticAnimation::pause() { impl_->spot->pause(); }
void StaticAnimation::resume() { impl_->spot->resume(); }

void StaticAnimation::play() {
  impl_->spot->play();
  request_redraw();
}

void StaticAnimation::stop() {
  impl_->spot->stop();
  request_redraw();
}

void StaticAnimation::set_scale(float scale) {
  AnimationSpot& spot = *impl_->spot;
  spot.set_scale(scale);
  // Offsets the spot by half the size difference, cut toward zero. A box of 100 at scale 0.5 gives
  // -25, cancelling the margin that shrinking about the centre leaves; at scale 2 it gives 50.
  const math::Point2<int> box = spot.box_size();
  spot.set_position({static_cast<int>(std::trunc(-static_cast<float>(box.x) * (1.0F - scale) / 2.0F)),
                     static_cast<int>(std::trunc(-static_cast<float>(box.y) * (1.0F - scale) / 2.0F))});
}

float StaticAnimation::scale() const { return impl_->spot->scale(); }

void StaticAnimation::update(float dt) {
  // The redraw depends on the spot's answer, so a tick it reports as unchanged costs none.
  if (impl_->spot->update(dt)) request_redraw();
}

void StaticAnimation::copy_to(AnimationSpot& other) const {
  const AnimationSpot& spot = *impl_->spot;
  other.set_animation(spot.image());
  other.set_loop(spot.is_loop());
  other.set_play_time(spot.play_time());
  // Additive drawing is only ever switched on: a target that already had it keeps it. Scale,
  // position, current time and the hidden-when-stopped setting are not copied.
  if (spot.is_additive()) other.set_additive(true);
}

// Copying the pointer shares the spot, which then outlives the control; the returned reference
// itself is good only as long as the control.
const std::shared_ptr<AnimationSpot>& StaticAnimation::spot() const { return impl_->spot; }

}  // namespace corva::kite
