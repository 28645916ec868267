/*
 * Keeps one shared image per button state and draws the current one, or the disabled one while the
 * button is disabled and has it. An edit of the path property comes in through the holder's
 * updater and reloads the whole set, while a state change only points current_ at another entry.
 * Both end in current_, which drawing reads.
 */
#include "corva/kite/screens/PropertiesImagePushButton.hpp"

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

PropertiesImagePushButton::PropertiesImagePushButton(Control& parent, const std::string& skin_path)
    : StateChangeButton(parent, skin_path), holder_(std::make_unique<KitePropertyHolder>(skin_path, true)) {
  if (skin_path.empty()) return;
  // The updater captures this, so the holder must not outlive the button.
  holder_->value_text("normal_image_path", "",
                      properties::make_property_value_updater<const std::string&>(
                          [this](const std::string& path) { set_normal_image_path(path); }));
}

// The holder goes first so that no edit reaches a half-destroyed button.
PropertiesImagePushButton::~PropertiesImagePushButton() { holder_.reset(); }

void PropertiesImagePushButton::on_draw(Kite::Graphics& g) {
  draw_push_button_image(g, *this, current_.get(), images_[state_disabled].get());
}

void PropertiesImagePushButton::set_normal_image(std::shared_ptr<Kite::Image> image) {
  images_[state_normal] = image;
  current_ = std::move(image);
}

// current_ stays as it is: a button already in this state shows the new picture only after its
// next state change.
void PropertiesImagePushButton::set_active_image(std::shared_ptr<Kite::Image> image) {
  images_[state_active] = std::move(image);
}

void PropertiesImagePushButton::set_selected_image(std::shared_ptr<Kite::Image> image) {
  images_[state_selected] = std::move(image);
}

void PropertiesImagePushButton::set_normal_image_path(const std::string& path) {
  paths_[state_normal] = path;
  for (std::size_t state = 0; state < images_.size(); ++state) {
    images_[state] = paths_[state].empty() ? nullptr : toolkit_skin().load_image(paths_[state], true);
  }
  // The normal image is shown even if the button is pressed or active now; the next state change
  // picks the matching one again.
  current_ = images_[state_normal];
}

void PropertiesImagePushButton::on_state_changed(ButtonChange change) {
  current_ = images_[push_button_look(change, *this)];
  request_redraw();
}

}  // namespace corva::kite
