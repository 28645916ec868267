/*
 * Lets BasicButton handle each state change first and only then reports it, so a subclass's
 * on_state_changed acts on top of the base's work.
 */
#include "corva/kite/screens/StateChangeButton.hpp"

namespace corva::kite {

void StateChangeButton::on_pressed() {
  BasicButton::on_pressed();
  on_state_changed(ButtonChange::pressed);
}

void StateChangeButton::on_released() {
  BasicButton::on_released();
  on_state_changed(ButtonChange::released);
}

void StateChangeButton::on_activated() {
  BasicButton::on_activated();
  on_state_changed(ButtonChange::activated);
}

void StateChangeButton::on_deactivated() {
  BasicButton::on_deactivated();
  on_state_changed(ButtonChange::deactivated);
}

}  // namespace corva::kite
