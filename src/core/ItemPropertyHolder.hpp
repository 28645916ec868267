#pragma once

#include <memory>
#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::core {

// Lets the visual property editor pick and drag an item of a search scene: a
// drag stores the new "position" text in the item's node and moves the
// scene object at once, since the item on screen is drawn from the object.
// The frame has a fixed size and stands where the object stands.
class ItemPropertyHolder : public kite::RectanglePropertyHolderBase {
 public:
  // Registers with the visual editor when one is installed; reads nothing.
  ItemPropertyHolder(std::shared_ptr<logic::Obj> object, const math::Dimensions2<int>& dimensions,
                     const std::string& holder_name, const std::string& manager_id);
  ~ItemPropertyHolder() override;

  // "position"; (0, 0) while it holds none.
  math::Point2<int> position() const override { return stored_point("position"); }
  math::Dimensions2<int> dimensions() const override { return dimensions_; }
  void set_position(const math::Point2<int>& position) override;
  void set_dimensions(const math::Dimensions2<int>&) override {}
  // The object's position, each coordinate rounded half away from zero.
  math::Point2<int> screen_position() const override;
  bool is_selectable() const override { return true; }

 private:
  std::shared_ptr<logic::Obj> object_;
  math::Dimensions2<int> dimensions_;
};

}  // namespace corva::tidewell::core
