#pragma once

#include "corva/kite/screens/Control.hpp"

namespace corva::kite {

// A control that the screen system shows as the widget manager's popup while
// the cursor rests on the control that offered it.
class Tooltip : public Control {
 public:
  using Control::Control;

  // Subtracted from the place the screen system computes for it.
  Point hover_offset() const { return hover_offset_; }
  void set_hover_offset(const Point& offset) { hover_offset_ = offset; }

  // The screen system took it down because the cursor moved off it.
  virtual void on_dismissed() {}

 private:
  Point hover_offset_;
};

}  // namespace corva::kite
