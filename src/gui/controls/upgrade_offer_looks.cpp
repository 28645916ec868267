/*
 * Sets how upgrade offers look: the alphas and the scale are read once from a skin node into
 * OfferLooks, which set_offer_animations() then applies for an available or an unavailable offer.
 * Plates are simpler and show one picture in every state.
 */
#include "gui/controls/upgrade_offer_looks.hpp"

#include <algorithm>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"

namespace corva::tidewell::gui {

OfferLooks read_offer_looks(const std::string& skin_path) {
  kite::Skin& skin = *kite::properties_skin();
  // The values fill OfferLooks by position; all three are floats, so a changed order would still
  // compile.
  return {skin.float_variator(skin_path, "button_disabled_alpha"),
          skin.float_variator(skin_path, "button_active_alpha"),
          skin.float_variator(skin_path, "button_selected_scale")};
}

void set_offer_animations(CustomAnimation3dButton& button, const std::shared_ptr<kite::a3d::Animation>& animation,
                          bool available, const OfferLooks& looks) {
  if (available) {
    button.set_state_animation(0, animation, 1.0f, 1.0f);
    button.set_state_animation(1, animation, 1.0f, looks.active_alpha);
    button.set_state_animation(2, animation, looks.selected_scale, 1.0f);
    return;
  }
  // Both fadings are added up: alphas of 0.6 and 0.8 give 0.4, while 0.3 and 0.5 would give -0.2
  // and are held at 0.
  const float faded = std::max(looks.disabled_alpha + looks.active_alpha - 1.0f, 0.0f);
  button.set_state_animation(0, animation, 1.0f, looks.disabled_alpha);
  button.set_state_animation(1, animation, 1.0f, faded);
  button.set_state_animation(2, animation, 1.0f, faded);
}

void show_plate(kite::ImagePushButton& plate, Kite::MemoryImage* picture) {
  plate.set_normal_image(picture);
  plate.set_active_image(picture);
  plate.set_selected_image(picture);
  plate.set_disabled_image(picture);
  // A null picture is passed to all four states, but the plate keeps its former size.
  if (picture) plate.set_dimensions({picture->GetWidth(), picture->GetHeight()});
}

}  // namespace corva::tidewell::gui
