#pragma once

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::kite {

// The four state changes of a button.
enum class ButtonChange { pressed, released, activated, deactivated };

// A button whose look follows its state: after BasicButton's own body of
// each state change (sound, hover handler) it hands the change to
// on_state_changed.
class StateChangeButton : public BasicButton {
 public:
  using BasicButton::BasicButton;

  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;

 protected:
  virtual void on_state_changed(ButtonChange change) = 0;
};

}  // namespace corva::kite
