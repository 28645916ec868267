#include "gui/common/CheckButtonState.hpp"

namespace corva::tidewell::gui {

std::string check_button_state_name(const CheckButtonState& state) {
  if (state.disabled) return "disabled";
  std::string name = state.selected ? "selected" : "normal";
  // Being active counts only while the button takes input.
  if (state.interactive) name += state.active ? "-active" : "-interactive";
  return name;
}

}  // namespace corva::tidewell::gui
