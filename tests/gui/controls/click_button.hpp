#pragma once

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"

namespace controls_test {

// The cursor moved just inside the control's top-left corner (or to the
// point of the control given), then a press and a release there, handed to
// the control as the screen system hands them on.
inline void ClickButton(corva::kite::Input& input, corva::kite::Control& button,
                        corva::kite::Control::Point inside = {1, 1}) {
  const corva::kite::Control::Point at = button.absolute_position();
  input.set_cursor({at.x + inside.x, at.y + inside.y});
  corva::kite::PositionEvent move(input, {0, 0});
  button.do_process_event(move);
  corva::kite::SelectPressEvent press(input);
  button.do_process_event(press);
  corva::kite::SelectReleaseEvent release(input);
  button.do_process_event(release);
}

// A press and release in the button's middle: a round picture button takes
// the presses on its picture only.
inline void ClickButtonMiddle(corva::kite::Input& input, corva::kite::Control& button) {
  ClickButton(input, button, {button.dimensions().width / 2, button.dimensions().height / 2});
}

}  // namespace controls_test
