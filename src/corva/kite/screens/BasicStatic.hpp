#pragma once

#include <string>

#include "corva/kite/screens/Control.hpp"

namespace corva::kite {

// The base of the toolkit's non-interactive controls.
class BasicStatic : public Control {
 public:
  BasicStatic() = default;
  BasicStatic(Control& parent, const std::string& skin_path) : Control(parent, skin_path) {}
  explicit BasicStatic(const std::string& skin_path) : Control(skin_path) {}

  // With true the widget is never found under the mouse.
  void set_input_transparent(bool transparent);
};

}  // namespace corva::kite
