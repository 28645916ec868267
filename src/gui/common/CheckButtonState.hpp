#pragma once

#include <string>

namespace corva::tidewell::gui {

// The visual state of an in-game check button; all false when cleared.
struct CheckButtonState {
  bool disabled = false;
  bool selected = false;
  bool interactive = false;
  bool active = false;
};

// The name that the check buttons append to their skin path to find the
// picture of the state: "disabled", or "normal" or "selected" followed by
// "-active" or "-interactive" while interactive.
std::string check_button_state_name(const CheckButtonState& state);

}  // namespace corva::tidewell::gui
