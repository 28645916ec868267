#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Animation3dButton.hpp"

namespace corva::kite {

class Animation3dLoader;
class PropertyControlHolder;

// An animation button whose layout, four state animations ("animation_normal",
// "animation_active", "animation_selected", "animation_disabled", file names
// handed to the loader) and "reset_time_on_state_change" are properties, so
// that the property editor can change them while the game runs.
class Animation3dButtonProp : public Animation3dButton {
 public:
  Animation3dButtonProp(Control& parent, const std::string& name, std::shared_ptr<Animation3dLoader> loader,
                        const std::string& property_manager_id);
  Animation3dButtonProp(const std::string& name, std::shared_ptr<Animation3dLoader> loader,
                        const std::string& property_manager_id);
  ~Animation3dButtonProp() override;

  PropertyControlHolder& holder() const { return *holder_; }

 private:
  void bind_properties(const std::string& name, const std::string& property_manager_id);
  void bind_animation(const char* property, int state);

  std::shared_ptr<Animation3dLoader> loader_;
  std::unique_ptr<PropertyControlHolder> holder_;
};

}  // namespace corva::kite
