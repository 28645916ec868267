/*
 * Holds four skin pictures by button state and a pointer to the one on show. A state change asks
 * push_button_look for the index of the next picture and requests a redraw; drawing hands the
 * current and the disabled picture to draw_push_button_image.
 */
#include "corva/kite/screens/ImagePushButton.hpp"

#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

ImagePushButton::ImagePushButton() = default;

ImagePushButton::ImagePushButton(Control& parent, const std::string& skin_path)
    : StateChangeButton(parent, skin_path) {
  // An empty path looks nothing up: the pictures stay null until the setters supply them.
  if (skin_path.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  images_[state_normal] = skin.find_image(skin_path + "/normal");
  images_[state_active] = skin.find_image(skin_path + "/active");
  images_[state_selected] = skin.find_image(skin_path + "/selected");
  images_[state_disabled] = skin.find_image(skin_path + "/disabled");
  current_ = images_[state_normal];
}

void ImagePushButton::on_draw(Kite::Graphics& g) {
  draw_push_button_image(g, *this, current_, images_[state_disabled]);
}

void ImagePushButton::set_normal_image(Kite::Image* image) {
  images_[state_normal] = image;
  // Replaces the current picture whatever state the button is in, until the next state change
  // picks again.
  current_ = image;
}

void ImagePushButton::set_active_image(Kite::Image* image) { images_[state_active] = image; }
void ImagePushButton::set_selected_image(Kite::Image* image) { images_[state_selected] = image; }
void ImagePushButton::set_disabled_image(Kite::Image* image) { images_[state_disabled] = image; }

void ImagePushButton::on_state_changed(ButtonChange change) {
  current_ = images_[push_button_look(change, *this)];
  request_redraw();
}

}  // namespace corva::kite
