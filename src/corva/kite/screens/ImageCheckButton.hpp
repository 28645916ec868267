#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::kite {

// A button that turns a checked state on and off with each click and shows
// one of eight skin pictures by its checked state and its button state. A
// click is a press (the selected picture) and a release over the button
// (toggled, the callback, the hovered picture of the new state); a release
// elsewhere toggles nothing.
class ImageCheckButton : public BasicButton {
 public:
  // The pictures in their skin order.
  enum Look : int {
    look_normal,
    look_active,
    look_selected,
    look_disabled,
    look_checked_normal,
    look_checked_active,
    look_checked_selected,
    look_checked_disabled,
  };

  // Takes "<path>/normal", "/active", "/selected", "/disabled" and the same
  // four with "checked-" from the skin; missing ones draw nothing.
  ImageCheckButton(Control& parent, const std::string& skin_path);
  ~ImageCheckButton() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;
  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;

  // Calls the toggle handler when the state changes.
  void set_checked(bool checked);
  bool is_checked() const;
  void set_on_toggle(std::function<void(bool)> handler);
  // Not owned. A normal picture also becomes the one shown while none is.
  void set_image(Look look, Kite::Image* image);
  // The picture drawn while enabled.
  Kite::Image* current_image() const;

 private:
  struct Impl;
  // The picture of a button state (normal, active, selected or disabled) in the checked state.
  Kite::Image* image_of(int state) const;
  void show(Kite::Image* image);

  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
