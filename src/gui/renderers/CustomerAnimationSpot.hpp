#pragma once

#include "corva/kite/screens/AnimationSpot.hpp"
#include "gui/renderers/CustomerAnimationSpotBase.hpp"

namespace corva::tidewell::gui {

// A character's picture made of image frames. Its creator reaches the
// underlying spot to give it its image, play time, looping and mirroring.
// Every play restarts from the first frame; stop rewinds.
class CustomerAnimationSpot : public CustomerAnimationSpotBase {
 public:
  void play() override;
  void stop() override;
  float play_time() const override;
  math::Rectangle2<int> bounds() const override;
  // Frames / play time, truncated; 0 while held by set_fps(0).
  int fps() const override;
  // Play time = frames / fps.
  void set_fps(unsigned int fps) override;
  void set_position(const math::Point2<int>& position) override;
  void set_alpha(float alpha) override;
  void update(float dt) override;
  void draw(Kite::Graphics& graphics) override;

  kite::AnimationSpot& spot() { return spot_; }
  const kite::AnimationSpot& spot() const { return spot_; }

 private:
  kite::AnimationSpot spot_;
  bool held_ = false;  // set_fps(0): the frames do not advance
};

}  // namespace corva::tidewell::gui
