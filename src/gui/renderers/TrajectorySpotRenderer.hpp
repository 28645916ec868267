#pragma once

#include <functional>
#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::kite {
class AnimationSpot;
class PositionsPath;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// Carries an animation spot along a path from one end to the other, in a
// direction drawn at random (the shark's tail before the shark comes), and
// reports the arrival once. It finishes on arrival; an empty path is no trip
// and finishes at once.
class TrajectorySpotRenderer : public BasicRenderer {
 public:
  static constexpr math::Point2<int> no_sort_point{-2147483647 - 1, -2147483647 - 1};

  // offset: where the path's points lie in the scene relative to its
  // picture. With no_sort_point the renderer sorts by where the spot is.
  TrajectorySpotRenderer(const std::shared_ptr<kite::AnimationSpot>& spot,
                         std::shared_ptr<const kite::PositionsPath> path, const math::Point2<int>& offset,
                         const math::Point2<int>& sort_point);
  ~TrajectorySpotRenderer() override;

  void set_speed(float speed);
  bool is_backwards() const;
  void set_on_arrival(std::function<void()> on_arrival);

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
