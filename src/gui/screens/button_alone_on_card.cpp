#include "gui/screens/button_alone_on_card.hpp"

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::tidewell::gui {

std::shared_ptr<Kite::Image> show_button_alone_on_card(kite::ScreenControl& card, const std::string& card_skin_id,
                                                        kite::Control& button, const std::string& button_path) {
  kite::ToolkitSkin& skin = kite::toolkit_skin();
  button.set_position(skin.position(button_path + "-alone"));
  std::shared_ptr<Kite::Image> picture = skin.node_image(card_skin_id + "/background-image-alone");
  if (picture) card.set_background_image(picture.get());
  return picture;
}

}  // namespace corva::tidewell::gui
