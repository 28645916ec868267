/*
 * Learns of a checked button through its select handler, whether a click or select checked it;
 * on_button_selected then unchecks the previous one and reports the new index.
 */
#include "corva/kite/screens/BasicRadioGroup.hpp"

#include "corva/kite/screens/BasicRadioButton.hpp"

namespace corva::kite {

void BasicRadioGroup::add(BasicRadioButton* button) {
  if (button == nullptr) return;
  const int index = static_cast<int>(buttons_.size());
  buttons_.push_back(button);
  button->uncheck();
  // The lambda keeps this and the index, so the group must outlive clicks on its buttons.
  button->set_on_select([this, index] { on_button_selected(index); });
}

void BasicRadioGroup::set_on_change(std::function<void(int)> handler) { on_change_ = std::move(handler); }

void BasicRadioGroup::select(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  buttons_[static_cast<std::size_t>(index)]->set_checked(true);
}

void BasicRadioGroup::set_enabled(bool enabled) {
  for (BasicRadioButton* button : buttons_) button->set_enabled(enabled);
}

void BasicRadioGroup::on_button_selected(int index) {
  // Unchecking runs no select handler, so this is not entered again.
  if (index != selected_ && selected_ != -1) buttons_[static_cast<std::size_t>(selected_)]->uncheck();
  selected_ = index;
  if (on_change_) on_change_(selected_);
}

}  // namespace corva::kite
