/*
 * Builds the price and plus buttons of the perk views out of skin data, along with the small steps
 * this takes: filling in text variables, loading an animation, measuring it and attaching a sound.
 * create_perk_action_button() ties the last three together and hands both the button and its
 * position holder to the caller.
 */
#include "gui/controls/perk_view_support.hpp"

#include <cmath>

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/BasicButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

std::string with_variable(std::string text, const std::string& variable, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the variable itself is
  // not expanded again and the loop ends. The variable must not be empty, since an empty string is
  // found at every position.
  for (auto at = text.find(variable); at != std::string::npos; at = text.find(variable, at + value.size())) {
    text.replace(at, variable.size(), value);
  }
  return text;
}

std::shared_ptr<kite::a3d::Animation> data_animation(kite::Skin& skin, const std::string& file) {
  return file.empty() ? nullptr : skin.get_a3d_animation(core::data_path(file));
}

math::Dimensions2<int> animation_box_size(kite::a3d::Animation* animation) {
  if (animation == nullptr) return {0, 0};
  const auto box = animation->dimensions(0.0F);
  // The difference is rounded, not each edge: a box from 0.4 to 10.6 is 10 wide, where rounded
  // edges would give 11.
  return {static_cast<int>(std::lround(box.right - box.left)), static_cast<int>(std::lround(box.bottom - box.top))};
}

void set_sound_template(kite::Skin& skin, const std::string& element, kite::BasicButton& button) {
  const std::string node = element + "/sound-path";
  // An element without this attribute leaves the button's sound path untouched.
  if (!skin.attribute_exist(node, "path")) return;
  button.set_sound_path(skin.path(node));
}

PerkActionButton create_perk_action_button(kite::Control& view, const std::string& view_path,
                                           const std::string& element) {
  kite::Skin& skin = *kite::properties_skin();
  const float normal_scale = skin.float_variator(view_path, "button_normal_scale");
  const float active_alpha = skin.float_variator(view_path, "button_active_alpha");
  const float selected_scale = skin.float_variator(view_path, "button_selected_scale");
  auto button = std::make_shared<CustomAnimation3dButton>(view);
  // One animation serves the normal, active and selected states, which differ only in scale and
  // alpha; the disabled state has its own file and a fixed scale of 0.75.
  const auto normal = data_animation(skin, skin.value(element, "normal_path", ""));
  button->set_state_animation(kite::BasicButton::state_normal, normal, normal_scale, 1.0F);
  button->set_state_animation(kite::BasicButton::state_active, normal, 1.0F, active_alpha);
  button->set_state_animation(kite::BasicButton::state_selected, normal, selected_scale, 1.0F);
  button->set_state_animation(kite::BasicButton::state_disabled, data_animation(skin, skin.value(element, "disabled_path", "")),
                              0.75F, 1.0F);
  // The size comes from the unscaled animation, so button_normal_scale does not change it; without
  // a normal animation it is (0, 0).
  button->set_dimensions(animation_box_size(normal.get()));
  set_sound_template(skin, element, *button);
  // The holder is made while `button` still owns the control, as the return below moves the
  // pointer away.
  auto holder = create_control_position_holder(*button, element, kite::common_property_manager_id);
  return {std::move(button), std::move(holder)};
}

}  // namespace corva::tidewell::gui
