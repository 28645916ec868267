#pragma once

#include <memory>

#include "engine/BaseCursorDrawer.hpp"

namespace corva::kite {

namespace a3d {
class Animation;
}

// Draws the mouse cursor as an animation that plays on as the application runs.
class A3DCursorDrawer : public Kite::BaseCursorDrawer {
 public:
  explicit A3DCursorDrawer(std::shared_ptr<a3d::Animation> animation);
  ~A3DCursorDrawer() override;

  void Update(float seconds) override;
  // The animation at the play time, unscaled and untinted; nothing without one.
  void Draw(Kite::Graphics* g, int x, int y) override;

  float play_time() const { return time_; }

 private:
  std::shared_ptr<a3d::Animation> animation_;
  float time_ = 0;
};

}  // namespace corva::kite
