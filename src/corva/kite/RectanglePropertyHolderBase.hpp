#pragma once

#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::kite {

// A holder that describes a rectangle on the screen, so that the visual
// editor can pick, move and align its object (and the property window resize
// it). Setting the position or dimensions stores the property, whose updaters
// move the object.
class RectanglePropertyHolderBase : public KitePropertyHolder {
 public:
  RectanglePropertyHolderBase(const std::string& name, const std::string& manager_id)
      : KitePropertyHolder(name, manager_id) {}
  RectanglePropertyHolderBase(const std::string& name, bool common) : KitePropertyHolder(name, common) {}

  // In the parent's coordinates.
  virtual math::Point2<int> position() const = 0;
  virtual math::Dimensions2<int> dimensions() const = 0;
  virtual void set_position(const math::Point2<int>& position) = 0;
  virtual void set_dimensions(const math::Dimensions2<int>& dimensions) = 0;
  // Where the editor draws the object's frame.
  virtual math::Point2<int> screen_position() const = 0;
  // Whether the editor may pick the object now.
  virtual bool is_selectable() const = 0;
};

}  // namespace corva::kite
