/*
 * Plays one animation as a logo: update moves the renderer on, draw renders it until it reports
 * its end, and show_time tells the screen how long to hold it.
 */
#include "corva/kite/screens/A3DLogoFaderObject.hpp"

#include <algorithm>

#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/LogoFaderScreen.hpp"

namespace corva::kite {

A3DLogoFaderObject::A3DLogoFaderObject(std::shared_ptr<a3d::Animation> animation)
    : render_(std::make_shared<a3d::AnimationRender>()) {
  render_->set_animation(std::move(animation));
}

A3DLogoFaderObject::~A3DLogoFaderObject() = default;

void A3DLogoFaderObject::update(float dt) { render_->update(dt); }

void A3DLogoFaderObject::draw(Kite::Graphics& g, float) {
  if (!render_->is_finished()) render_->render(g);
}

float A3DLogoFaderObject::show_time(const LogoFaderScreen& screen) const {
  // A play time of 5 with a fade of 1 gives 3; a play time of 1.5 would give -0.5 and is raised to
  // 0.
  return std::max(render_->play_time() - 2.0F * screen.fade_time(), 0.0F);
}

}  // namespace corva::kite
