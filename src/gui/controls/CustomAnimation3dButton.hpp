#pragma once

#include <memory>

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// A push button drawn by one animation per button state (normal, under the
// cursor, pressed, disabled), each scaled to fit the button keeping its
// proportions and centred in it. Input, state sounds and the click handler
// are the plain button's. The owner advances the clock: nothing else does.
// Main thread only.
class CustomAnimation3dButton : public kite::BasicButton {
 public:
  // One state's animation and where it is drawn for the button's size.
  struct StateAnimation {
    std::shared_ptr<kite::a3d::Animation> animation;  // empty draws nothing
    float alpha = 1.0F;
    float scale_factor = 1.0F;  // multiplies the fit factor
    float origin_x = 0.0F;      // left and top of the box at time 0
    float origin_y = 0.0F;
    float x = 0.0F;  // computed by layout
    float y = 0.0F;
    float scale = 1.0F;

    // Fits the animation's box (shrunk only, with no_upscale) into a
    // width × height button, centred; nothing without an animation.
    void layout(int width, int height, bool no_upscale);
  };

  CustomAnimation3dButton();
  // Attached to the parent as a child; reads nothing from the skin.
  explicit CustomAnimation3dButton(kite::Control& parent);
  ~CustomAnimation3dButton() override;

  // Grows the list with empty entries as needed; an empty animation clears
  // the state's entry.
  void set_state_animation(unsigned state, std::shared_ptr<kite::a3d::Animation> animation,
                           float scale_factor = 1.0F, float alpha = 1.0F);
  void advance_time(float dt);
  void reset_time();
  void set_reset_time_on_state_change(bool reset);
  // Takes effect at the next resize or set_state_animation.
  void disable_upscale();

  float time() const;
  // Null past the end of the list.
  const StateAnimation* state_animation(unsigned state) const;

  void on_draw(Kite::Graphics& g) override;
  void on_resized() override;
  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;

 private:
  struct Impl;
  void state_changed();
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
