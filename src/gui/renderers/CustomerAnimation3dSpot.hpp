#pragma once

#include <memory>
#include <optional>

#include "gui/renderers/CustomerAnimationSpotBase.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::gui {

// A character's picture made of a 3-D animation. The render keeps its time
// across stop and play; a speed of 1 is the nominal frame rate. Its creator
// gives it a render right after construction: without one it must not be
// played, timed, placed, advanced or drawn.
class CustomerAnimation3dSpot : public CustomerAnimationSpotBase {
 public:
  void set_render(std::shared_ptr<kite::a3d::AnimationRender> render);
  const std::shared_ptr<kite::a3d::AnimationRender>& render() const { return render_; }

  void play() override;
  void stop() override;
  float play_time() const override;
  math::Rectangle2<int> bounds() const override;
  // A 3-D animation's box holds its pieces' whole pictures: what they draw
  // is found by drawing them, once until the picture changes.
  math::Rectangle2<int> drawn_bounds() const override;
  int fps() const override;
  void set_fps(unsigned int fps) override;
  void set_position(const math::Point2<int>& position) override;
  void set_alpha(float alpha) override;
  // Advances the render by speed × dt while playing.
  void update(float dt) override;
  void draw(Kite::Graphics& graphics) override;

  float speed() const { return speed_; }

 private:
  std::shared_ptr<kite::a3d::AnimationRender> render_;
  bool playing_ = false;
  float speed_ = 1.0f;
  mutable std::optional<math::Rectangle2<int>> drawn_;
};

}  // namespace corva::tidewell::gui
