#pragma once

#include <functional>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::kite {

// A control whose drawing is a function of its owner's, to put custom
// drawing at a chosen place of the control tree. It never takes the mouse.
class FakeDrawingControl : public BasicStatic {
 public:
  using DrawFunction = std::function<void(Kite::Graphics*)>;

  FakeDrawingControl() { set_input_transparent(true); }
  explicit FakeDrawingControl(Control& parent) : BasicStatic(parent, "") { set_input_transparent(true); }

  void on_draw(Kite::Graphics& g) override {
    if (draw_) draw_(&g);
  }

  void set_draw_function(DrawFunction draw) { draw_ = std::move(draw); }

 private:
  DrawFunction draw_;
};

}  // namespace corva::kite
