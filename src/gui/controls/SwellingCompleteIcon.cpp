/*
 * Runs a short swell of a picture and ends it with a particle burst. start resets scale and speed,
 * update moves the scale up and back in fixed steps whatever the frame time, and end_swell
 * restores the size and releases the burst. The picture stays shown afterwards, and update must go
 * on being called for the particles to move.
 */
#include "gui/controls/SwellingCompleteIcon.hpp"

#include <string>
#include <utility>

#include "corva/kite/screens/particle_emitters.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/fixed_step.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string burst_path = "root/particles/mission-task-complete";
constexpr float start_speed = 2.0f;
constexpr float top_scale = 1.3f;

}  // namespace

void SwellingCompleteIcon::set_picture(std::shared_ptr<Kite::MemoryImage> picture) { picture_ = std::move(picture); }

void SwellingCompleteIcon::set_position(const math::Point2<int>& position) { position_ = position; }

math::Dimensions2<int> SwellingCompleteIcon::size() const {
  if (!picture_) return {0, 0};
  return {picture_->GetWidth(), picture_->GetHeight()};
}

void SwellingCompleteIcon::start() {
  shown_ = true;
  swelling_ = true;
  scale_ = 1.0f;
  speed_ = start_speed;
}

void SwellingCompleteIcon::update(float dt) {
  particles_.update(dt);
  if (!swelling_) return;
  const float step = fixed_step();
  time_ += dt;
  // Time short of a full step stays in time_ for the next frame. The check of swelling_ stops the
  // loop as soon as a step ends the swell.
  while (swelling_ && step <= time_) {
    time_ -= step;
    scale_ += speed_ * step;
    // The peak can pass the top by less than one step: with steps of 0.04 the scale goes 1.08,
    // 1.16, 1.24, 1.32 and turns there.
    if (scale_ >= top_scale) speed_ = -speed_;
    if (scale_ <= 1.0f) end_swell();
  }
}

void SwellingCompleteIcon::end_swell() {
  scale_ = 1.0f;
  swelling_ = false;
  const math::Dimensions2<int> box = size();
  kite::make_particle_emitter_at(particles_, burst_path,
                                 {position_.x + box.width / 2, position_.y + box.height / 2});
}

void SwellingCompleteIcon::draw(Kite::Graphics& g) {
  if (shown_ && picture_) {
    const math::Dimensions2<int> box = size();
    // Moves the corner out by half the growth to keep the centre still: a box 40 wide at x 100 and
    // scale 1.25 is drawn 50 wide from x 95.
    const int x = position_.x + box.width / 2 - static_cast<int>(static_cast<float>(box.width) * scale_) / 2;
    const int y = position_.y + box.height / 2 - static_cast<int>(static_cast<float>(box.height) * scale_) / 2;
    kite::draw_image_alpha_scaled(picture_.get(), &g, x, y, 1.0f, scale_, 0);
  }
  particles_.draw(&g);
}

}  // namespace corva::tidewell::gui
