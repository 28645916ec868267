#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolder.hpp"

namespace corva::kite {

class Control;

// The layout holder of a control: "position" and "dimensions" of the
// control's name move and size the control at once and after every edit; a
// group without them places the control at (0, 0) and sizes it 50 by 50. The
// visual editor may pick the control while it wants its layout edited, is
// visible and lies in the top screen.
class ControlPropertyHolder : public RectanglePropertyHolder {
 public:
  // On the language properties.
  ControlPropertyHolder(Control& control, const std::string& name);
  ControlPropertyHolder(Control& control, const std::string& name, const std::string& manager_id);
  ~ControlPropertyHolder() override;

  math::Dimensions2<int> dimensions() const override;
  math::Point2<int> screen_position() const override;
  bool is_selectable() const override;

 private:
  void bind_control();

  Control& control_;
};

}  // namespace corva::kite
