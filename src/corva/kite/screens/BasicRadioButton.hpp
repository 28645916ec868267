#pragma once

#include <functional>
#include <string>

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::kite {

// A button with a checked state: a click inside checks it. Derived buttons
// draw the two looks from on_checked and on_unchecked.
class BasicRadioButton : public BasicButton {
 public:
  BasicRadioButton();
  BasicRadioButton(Control& parent, const std::string& skin_path);

  void on_released() override;
  virtual void on_checked() {}
  virtual void on_unchecked() {}

  // Runs the hooks, and the select handler on checking, only on a change.
  void set_checked(bool checked);
  void uncheck() { set_checked(false); }
  bool is_checked() const { return checked_; }
  void set_on_select(std::function<void()> handler);

 private:
  bool checked_ = false;
  std::function<void()> on_select_;
};

}  // namespace corva::kite
