#pragma once

#include <memory>
#include <string>

#include "core/A3dAnimationRender.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::gui {

// Plays one animation once at a point of the scene (the shower effect) and
// finishes when it has played; an animation that does not load finishes at
// once.
class Animation3DRenderer : public BasicRenderer {
 public:
  // The path of the ".a3d" file, the data folder already joined.
  explicit Animation3DRenderer(const std::string& path);
  ~Animation3DRenderer() override;

  // For the creator to place it.
  kite::a3d::AnimationRender& animation() { return *render_; }

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

 private:
  std::shared_ptr<kite::a3d::AnimationRender> render_;
  // The same render seen as the game data's, for its safely truncated box.
  core::A3dAnimationRender boxed_;
};

}  // namespace corva::tidewell::gui
