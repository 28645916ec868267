#pragma once

#include <memory>

#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace Kite {
class Image;
}

namespace corva::kite {
class AnimationSpot;
}

namespace corva::tidewell::gui {

// A frame animation that flies with a velocity and an acceleration for a
// given time (the hit on the shark, stars). Unless told otherwise it is drawn
// only on a 3-D display. A looping one lives until its owner drops it; one
// without frames has nothing to show and finishes at once.
class AnimationSpotRenderer : public BasicRenderer {
 public:
  // The spot plays the animation from `start` to `end` seconds; position is
  // its centre, in scene pixels.
  AnimationSpotRenderer(std::shared_ptr<Kite::Image> animation, const math::Vector2<float>& position, float rotation,
                        const math::Vector2<float>& velocity, const math::Vector2<float>& acceleration, float start,
                        float end, bool additive, int layer, bool loop, bool draw_without_acceleration);
  ~AnimationSpotRenderer() override;

  // Starts the spot again from its beginning.
  void play();
  kite::AnimationSpot& spot();
  const math::Vector2<float>& position() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  // Only while the spot plays.
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }
  math::Point2<int> sort_point() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
