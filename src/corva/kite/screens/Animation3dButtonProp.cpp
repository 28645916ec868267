/*
 * Fills the base button from properties. bind_properties makes the holder, then ties the file name
 * of each of four states and the reset flag to callbacks that call the base class's setters. A
 * file name that arrives goes through the loader, and the result replaces that state's animation.
 */
#include "corva/kite/screens/Animation3dButtonProp.hpp"

#include "animation/Animation.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/Animation3dLoader.hpp"
#include "corva/kite/screens/PropertyControlHolder.hpp"

namespace corva::kite {

Animation3dButtonProp::Animation3dButtonProp(Control& parent, const std::string& name,
                                             std::shared_ptr<Animation3dLoader> loader,
                                             const std::string& property_manager_id)
    : Animation3dButton(parent), loader_(std::move(loader)) {
  bind_properties(name, property_manager_id);
}

Animation3dButtonProp::Animation3dButtonProp(const std::string& name, std::shared_ptr<Animation3dLoader> loader,
                                             const std::string& property_manager_id)
    : loader_(std::move(loader)) {
  bind_properties(name, property_manager_id);
}

// The holder goes first so that no edit reaches a half-destroyed button.
Animation3dButtonProp::~Animation3dButtonProp() { holder_.reset(); }

void Animation3dButtonProp::bind_properties(const std::string& name, const std::string& property_manager_id) {
  // Made before the bindings, which all go through it. The constructors have set loader_ by now,
  // so a callback run during the binding finds it.
  holder_ = std::make_unique<PropertyControlHolder>(*this, name, property_manager_id);
  bind_animation("animation_normal", state_normal);
  bind_animation("animation_active", state_active);
  bind_animation("animation_selected", state_selected);
  bind_animation("animation_disabled", state_disabled);
  holder_->get_bool("reset_time_on_state_change", false,
                    properties::make_property_value_updater<bool>(
                        [this](bool reset) { set_reset_time_on_state_change(reset); }));
}

void Animation3dButtonProp::bind_animation(const char* property, int state) {
  // The state is captured by value because the parameter is gone once bind_animation returns,
  // while the callback may run later.
  auto load = [this, state](const std::string& file) {
    // Without a loader the state gets an empty animation and draws nothing.
    set_state_animation(state, loader_ ? loader_->load(file) : nullptr);
  };
  holder_->value_text(property, "", properties::make_property_value_updater<const std::string&>(load));
}

}  // namespace corva::kite
