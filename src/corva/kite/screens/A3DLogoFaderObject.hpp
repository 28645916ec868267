#pragma once

#include <memory>

#include "corva/kite/screens/LogoFaderObject.hpp"

namespace corva::kite {

namespace a3d {
class Animation;
class AnimationRender;
}  // namespace a3d

// An animated logo; the animation carries its own fade, so it is drawn at
// its own colour whatever the factor, and nothing once it has finished.
class A3DLogoFaderObject : public LogoFaderObject {
 public:
  explicit A3DLogoFaderObject(std::shared_ptr<a3d::Animation> animation);
  ~A3DLogoFaderObject() override;

  void update(float dt) override;
  void draw(Kite::Graphics& g, float factor) override;
  // The play time less both fades, never below 0.
  float show_time(const LogoFaderScreen& screen) const override;

 private:
  std::shared_ptr<a3d::AnimationRender> render_;
};

}  // namespace corva::kite
