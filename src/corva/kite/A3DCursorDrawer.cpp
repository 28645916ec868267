/*
 * Adds up the seconds given to Update and renders the animation at that time on each Draw, so
 * drawing alone never moves it on.
 */
#include "corva/kite/A3DCursorDrawer.hpp"

#include <utility>

#include "animation/Animation.hpp"
#include "engine/Color.hpp"

namespace corva::kite {

A3DCursorDrawer::A3DCursorDrawer(std::shared_ptr<a3d::Animation> animation) : animation_(std::move(animation)) {}

A3DCursorDrawer::~A3DCursorDrawer() = default;

// Time also adds up while there is no animation to draw.
void A3DCursorDrawer::Update(float seconds) { time_ += seconds; }

void A3DCursorDrawer::Draw(Kite::Graphics* g, int x, int y) {
  if (animation_ == nullptr || g == nullptr) return;
  animation_->render_at(*g, static_cast<float>(x), static_cast<float>(y), time_, 1.0f, Kite::Color(255, 255, 255, 255),
                        -1);
}

}  // namespace corva::kite
