#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::kite {

class Control;

// A holder of a control's position only: "position" moves the control at
// once and after every edit, while the control keeps its own size. The
// visual editor may pick the control while it wants its layout edited, is
// visible and lies in the top screen.
class ControlPositionPropertyHolder : public RectanglePropertyHolderBase {
 public:
  ControlPositionPropertyHolder(Control& control, const std::string& name, const std::string& manager_id);
  ~ControlPositionPropertyHolder() override;

  math::Point2<int> position() const override { return stored_point("position"); }
  math::Dimensions2<int> dimensions() const override;
  void set_position(const math::Point2<int>& position) override { store_point("position", position); }
  // Stores "dimensions" only when someone made it; the holder never does.
  void set_dimensions(const math::Dimensions2<int>& dimensions) override { store_dimensions("dimensions", dimensions); }
  math::Point2<int> screen_position() const override;
  bool is_selectable() const override;

 private:
  Control& control_;
};

}  // namespace corva::kite
