#pragma once

// What the two perk views read from the skin alike.

#include <memory>
#include <string>

#include "corva/math/Dimensions2.hpp"

namespace corva::kite {
class BasicButton;
class Control;
class Skin;
}  // namespace corva::kite
namespace corva::kite::a3d {
class Animation;
}
namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::gui {

class CustomAnimation3dButton;

// The text with every occurrence of the variable replaced by the value.
std::string with_variable(std::string text, const std::string& variable, const std::string& value);

// The animation of the file (relative to the data folder); empty for an
// empty name or a file that does not load.
std::shared_ptr<kite::a3d::Animation> data_animation(kite::Skin& skin, const std::string& file);

// The width and height of the animation's box at time 0, each rounded half
// away from zero; (0, 0) without an animation.
math::Dimensions2<int> animation_box_size(kite::a3d::Animation* animation);

// The element's "sound-path" node, when there is one, as the button's state
// sound template.
void set_sound_template(kite::Skin& skin, const std::string& element, kite::BasicButton& button);

// A price or plus button of a perk view: the element's "normal_path" and
// "disabled_path" animations, looked as the view's floats under view_path
// say, sized to the normal animation, with its state sounds and its
// position holder (kept by the caller).
struct PerkActionButton {
  std::shared_ptr<CustomAnimation3dButton> button;
  std::shared_ptr<properties::PropertyHolder> position_holder;
};
PerkActionButton create_perk_action_button(kite::Control& view, const std::string& view_path,
                                           const std::string& element);

}  // namespace corva::tidewell::gui
