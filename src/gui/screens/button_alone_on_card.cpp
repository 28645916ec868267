/*
 * Centres a button across its card: 60 wide on a 200 wide card, it goes to x = 70.
 */
#include "gui/screens/button_alone_on_card.hpp"

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::gui {

void show_button_alone_on_card(const kite::Control& card, kite::Control& button) {
  button.set_position({(card.dimensions().width - button.dimensions().width) / 2, button.position().y});
}

}  // namespace corva::tidewell::gui
