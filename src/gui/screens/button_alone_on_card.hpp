#pragma once

namespace corva::kite {
class Control;
}

namespace corva::tidewell::gui {

// A card that shows one of its buttons alone: the button, with its own
// pill, moves to the middle of the card's width at the height the skin
// gives it. The card's picture has no pills, so it needs no other.
void show_button_alone_on_card(const kite::Control& card, kite::Control& button);

}  // namespace corva::tidewell::gui
