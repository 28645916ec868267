#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::kite {

class Control;

// The layout holder of a control: "position" and "dimensions" of the
// control's name, which the visual editor may pick and move while the
// control is editable, visible and in the top screen.
class ControlPropertyHolder : public RectanglePropertyHolderBase {
 public:
  ControlPropertyHolder(Control& control, const std::string& name, const std::string& manager_id);
  ~ControlPropertyHolder() override;

  // Reads "position" and "dimensions" (the control's own as defaults) and
  // moves and sizes the control now and after every edit.
  void bind_layout();

  math::Point2<int> position() const override;
  math::Dimensions2<int> dimensions() const override;
  void set_position(const math::Point2<int>& position) override;
  void set_dimensions(const math::Dimensions2<int>& dimensions) override;
  math::Point2<int> screen_position() const override;
  bool is_selectable() const override;

 private:
  void store(const std::string& property, const std::string& text);

  Control& control_;
};

}  // namespace corva::kite
