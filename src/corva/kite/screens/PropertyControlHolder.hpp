#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolder.hpp"

namespace corva::kite {

class Control;

// A rectangle holder whose "position" and "dimensions" drive a control: the
// control takes the stored values at once and after every edit. Its
// rectangle is the stored one; the visual editor may pick it while the
// control is visible and lies in the top screen.
class PropertyControlHolder : public RectanglePropertyHolder {
 public:
  // The control's current position and dimensions are the defaults.
  PropertyControlHolder(Control& control, const std::string& name, bool common);
  PropertyControlHolder(Control& control, const std::string& name, const std::string& manager_id);
  PropertyControlHolder(Control& control, const std::string& name, const char* manager_id)
      : PropertyControlHolder(control, name, std::string(manager_id)) {}
  PropertyControlHolder(Control& control, const std::string& name, const math::Point2<int>& position,
                        const math::Dimensions2<int>& dimensions, bool common);
  PropertyControlHolder(Control& control, const std::string& name, const math::Point2<int>& position,
                        const math::Dimensions2<int>& dimensions, const std::string& manager_id);
  PropertyControlHolder(Control& control, const std::string& name, const math::Point2<int>& position,
                        const math::Dimensions2<int>& dimensions, const char* manager_id)
      : PropertyControlHolder(control, name, position, dimensions, std::string(manager_id)) {}
  ~PropertyControlHolder() override;

  math::Point2<int> screen_position() const override;
  bool is_selectable() const override;

 private:
  void bind_control();

  Control& control_;
};

}  // namespace corva::kite
