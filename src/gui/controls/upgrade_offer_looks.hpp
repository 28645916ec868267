#pragma once

#include <memory>
#include <string>

namespace Kite {
class MemoryImage;
}

namespace corva::kite {
class ImagePushButton;
}

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

class CustomAnimation3dButton;

// How an upgrade offer shows whether the player can buy it: the float
// attributes "button_disabled_alpha", "button_active_alpha" and
// "button_selected_scale" of the buttons' skin node, which have no default
// (a missing one raises the skin's error).
struct OfferLooks {
  float disabled_alpha;
  float active_alpha;
  float selected_scale;
};
OfferLooks read_offer_looks(const std::string& skin_path);

// States 0 to 2 of the offer's animation: full, lighter under the cursor and
// shrunk when pressed while it can be bought; faded, and more so under the
// cursor and pressed, while it cannot. State 3 gets none.
void set_offer_animations(CustomAnimation3dButton& button, const std::shared_ptr<kite::a3d::Animation>& animation,
                          bool available, const OfferLooks& looks);

// The same picture in all four states of a plate, and the plate's size.
void show_plate(kite::ImagePushButton& plate, Kite::MemoryImage* picture);

}  // namespace corva::tidewell::gui
