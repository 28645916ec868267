#pragma once

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::tidewell::gui {

// One named picture of a character (an action in a direction), whether a
// strip of image frames or a 3-D animation, behind one interface so that the
// character's sprite set starts, times, places, fades, advances and draws
// either kind alike. The nominal frame rate of both kinds is 15 frames per
// second.
class CustomerAnimationSpotBase {
 public:
  static constexpr float nominal_fps = 15.0f;

  virtual ~CustomerAnimationSpotBase() = default;

  virtual void play() = 0;
  virtual void stop() = 0;
  // Seconds of one pass.
  virtual float play_time() const = 0;
  // The screen box (left, top, right, bottom), truncated toward zero.
  virtual math::Rectangle2<int> bounds() const = 0;
  // The part of it the picture draws on; the box itself where that is all
  // of it (the frames of a strip hold only what they draw).
  virtual math::Rectangle2<int> drawn_bounds() const { return bounds(); }
  virtual int fps() const = 0;
  // 0 holds the picture on its current frame; the length of one pass stays
  // what it was, so that whoever times an action by it is never held for ever.
  virtual void set_fps(unsigned int fps) = 0;
  virtual void set_position(const math::Point2<int>& position) = 0;
  // 0 (invisible) to 1 (opaque).
  virtual void set_alpha(float alpha) = 0;
  virtual void update(float dt) = 0;
  virtual void draw(Kite::Graphics& graphics) = 0;

 protected:
  static math::Rectangle2<int> truncated(const math::Rectangle2<float>& box) {
    return {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
            static_cast<int>(box.bottom)};
  }
};

}  // namespace corva::tidewell::gui
