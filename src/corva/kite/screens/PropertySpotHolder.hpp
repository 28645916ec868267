#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolder.hpp"

namespace corva::kite {

class BasicSpot;
class Control;

// The rectangle holder of a spot: "position" (and, unless the dimensions are
// fixed, "dimensions") move and size the spot at once and after every edit.
// Further properties of the same group are read through the holder. The
// editor draws the frame over the control that draws the spot, and may pick
// it while that control lies in the top screen. Without that control (a spot
// not yet placed in a screen) the frame stands at the spot's own position and
// cannot be picked.
class PropertySpotHolder : public RectanglePropertyHolder {
 public:
  PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name, bool fixed_dimensions,
                     bool common);
  PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name, bool fixed_dimensions,
                     const std::string& manager_id);
  PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name, bool fixed_dimensions,
                     const char* manager_id)
      : PropertySpotHolder(spot, owner_control, name, fixed_dimensions, std::string(manager_id)) {}
  PropertySpotHolder(BasicSpot& spot, Control* owner_control, const std::string& name,
                     const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
                     bool fixed_dimensions, const std::string& manager_id);
  ~PropertySpotHolder() override;

  math::Point2<int> screen_position() const override;
  bool is_selectable() const override;

 private:
  void bind_spot(bool fixed_dimensions);

  BasicSpot& spot_;
  Control* owner_control_;
};

}  // namespace corva::kite
