#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::gui {

// A progress indicator: a 3-D animation shown at the time that matches the
// progress (0 at its start, 1 at its end), with a small looping effect that
// rides the animation's node "Node_01". The effect changes with the progress:
// with n effects, progress in [k/n, (k+1)/n) shows effect k. It is a control
// under its parent; the effects are its own children.
class ProgressBarSpot : public kite::BasicStatic {
 public:
  ProgressBarSpot(kite::Control& parent, const std::string& skin_path);
  ~ProgressBarSpot() override;

  // Takes effect at the next update or draw.
  void set_progress(float progress);
  float progress() const;
  // Called by the owner every frame.
  void update(float dt);
  // The animation's box at its start; (0, 0) without an animation.
  math::Dimensions2<int> animation_size() const;
  // The index of the effect shown; -1 without effects.
  int current_effect() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
