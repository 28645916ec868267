#pragma once

#include <memory>

#include "corva/kite/screens/StateChangeButton.hpp"

namespace corva::kite {

// The look (a BasicButton::StateIndex other than disabled) that a push
// button shows once the change has run: pressed shows selected, a release
// goes back to active or normal by where the cursor is, and so on.
inline int push_button_look(ButtonChange change, const BasicButton& button) {
  switch (change) {
    case ButtonChange::pressed: return BasicButton::state_selected;
    case ButtonChange::released:
      return button.is_activated() ? BasicButton::state_active : BasicButton::state_normal;
    case ButtonChange::activated:
      return button.is_pressed() ? BasicButton::state_selected : BasicButton::state_active;
    case ButtonChange::deactivated: break;
  }
  return BasicButton::state_normal;
}

// Draws the disabled image while the button is disabled and has one, else
// the current image; either stretched to the control, nothing when null.
void draw_push_button_image(Kite::Graphics& g, const Control& button, Kite::Image* current, Kite::Image* disabled);

// The pressed look of a text button: the active picture shrunk by the scale
// about its centre, on a new picture of the same size.
std::unique_ptr<Kite::MemoryImage> shrink_about_centre(Kite::MemoryImage& active, float scale);

}  // namespace corva::kite
