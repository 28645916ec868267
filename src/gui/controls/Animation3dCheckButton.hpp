#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicButton.hpp"
#include "corva/math/Vector2.hpp"

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// A two-position button (checked or not) drawn by one animation per visual
// state. A click released over it toggles it; every change of the value,
// by click or by set_checked, reaches the owner's handler. Input and state
// sounds are the plain button's; the owner advances the clock. Main thread
// only.
class Animation3dCheckButton : public kite::BasicButton {
 public:
  // The eight visual states, named in animation file names by name_of.
  enum State : int {
    normal_normal = 0,
    normal_active = 1,
    normal_selected = 2,
    normal_disabled = 3,
    checked_normal = 4,
    checked_active = 5,
    checked_selected = 6,
    checked_disabled = 7,
  };

  // A child of the parent; reads nothing from the skin.
  explicit Animation3dCheckButton(kite::Control& parent);
  ~Animation3dCheckButton() override;

  // Grows the list with empty entries as needed; the normal state's
  // animation is also shown at once.
  void set_state_animation(unsigned state, std::shared_ptr<kite::a3d::Animation> animation);
  // Only a change of the value is told to the handler.
  void set_checked(bool checked);
  bool is_checked() const;
  void set_on_checked_changed(std::function<void(bool)> handler);
  void advance_time(float dt);
  void set_animation_offset(const math::Vector2<int>& offset);

  float time() const;
  // The animation drawn now: the disabled state's while disabled.
  std::shared_ptr<kite::a3d::Animation> drawn_animation() const;

  void on_draw(Kite::Graphics& g) override;
  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "normal-normal" ... "checked-disabled"; any other value raises.
std::string name_of(Animation3dCheckButton::State state);

}  // namespace corva::tidewell::gui
