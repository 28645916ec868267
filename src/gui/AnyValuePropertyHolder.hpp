#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::tidewell::gui {

// Lets the visual editor drag any object whose place is one point property
// of a group: the frame stands at the stored point plus a fixed offset and
// has a fixed size. The holder reads nothing itself; its owner reads the
// point property through it, with an updater of its own, before the editor
// can reach it.
class AnyValuePropertyHolder : public kite::RectanglePropertyHolderBase {
 public:
  AnyValuePropertyHolder(const std::string& name, const std::string& property_name,
                         const math::Point2<int>& offset, const math::Dimensions2<int>& size,
                         const std::string& manager_id);
  ~AnyValuePropertyHolder() override;

  // The offset alone while the owner has not read the property yet.
  math::Point2<int> position() const override;
  math::Dimensions2<int> dimensions() const override { return size_; }
  // Stores the point less the offset.
  void set_position(const math::Point2<int>& position) override;
  // The size is fixed.
  void set_dimensions(const math::Dimensions2<int>&) override {}
  math::Point2<int> screen_position() const override { return position(); }
  bool is_selectable() const override { return true; }

 private:
  std::string property_name_;
  math::Point2<int> offset_;
  math::Dimensions2<int> size_;
};

}  // namespace corva::tidewell::gui
