#pragma once

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"

namespace controls_test {

// The cursor's moves, presses and releases handed to one control as the
// screen system hands them on; points are the screen's.
class CursorEvents {
 public:
  explicit CursorEvents(corva::kite::Control& control) : control_(control) {}

  void move_to(int x, int y) {
    input_.set_cursor({x, y});
    corva::kite::PositionEvent move(input_, {0, 0});
    control_.do_process_event(move);
  }
  void press() {
    corva::kite::SelectPressEvent event(input_);
    control_.do_process_event(event);
  }
  void release() {
    corva::kite::SelectReleaseEvent event(input_);
    control_.do_process_event(event);
  }

 private:
  corva::kite::Control& control_;
  corva::kite::Input input_;
};

}  // namespace controls_test
