#pragma once

#include <memory>
#include <string>

namespace Kite {
class Image;
}
namespace corva::kite {
class Control;
class ScreenControl;
}

namespace corva::tidewell::gui {

// A card that shows one of its buttons alone: the button goes to the place
// the skin gives it alone ("-alone" after its control path) and the card
// takes the picture drawn with that one pill (the card's
// "/background-image-alone"), which the caller keeps while the card shows.
// Null, the card's picture left as it was, where the skin has no such picture.
std::shared_ptr<Kite::Image> show_button_alone_on_card(kite::ScreenControl& card, const std::string& card_skin_id,
                                                        kite::Control& button, const std::string& button_path);

}  // namespace corva::tidewell::gui
