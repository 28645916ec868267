#pragma once

#include <memory>

#include "core/AnimationRender.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::core {

// The game data's render over a playing instance of the animation library.
class A3dAnimationRender : public AnimationRender {
 public:
  explicit A3dAnimationRender(std::shared_ptr<kite::a3d::AnimationRender> render);

  bool has_animation() const override;
  void set_mirrored(bool mirrored) override;
  math::Rectangle2<float> out_box() const override;

  // The instance itself, for the interface that updates and draws it.
  const std::shared_ptr<kite::a3d::AnimationRender>& instance() const { return render_; }

 private:
  std::shared_ptr<kite::a3d::AnimationRender> render_;
};

}  // namespace corva::tidewell::core
