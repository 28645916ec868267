/*
 * Turns a release inside the button into a checked state; set_checked runs the hook for the new
 * state first and the select handler last.
 */
#include "corva/kite/screens/BasicRadioButton.hpp"

namespace corva::kite {

BasicRadioButton::BasicRadioButton() = default;

BasicRadioButton::BasicRadioButton(Control& parent, const std::string& skin_path) : BasicButton(parent, skin_path) {}

void BasicRadioButton::on_released() {
  BasicButton::on_released();
  // A press that left the button before its release checks nothing.
  if (is_cursor_inside()) set_checked(true);
}

void BasicRadioButton::set_checked(bool checked) {
  if (checked_ == checked) return;
  // Stored before the hooks run, so a hook that asks is_checked sees the new value.
  checked_ = checked;
  if (checked) {
    on_checked();
  } else {
    on_unchecked();
  }
  if (checked && on_select_) on_select_();
}

void BasicRadioButton::set_on_select(std::function<void()> handler) { on_select_ = std::move(handler); }

}  // namespace corva::kite
