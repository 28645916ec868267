#pragma once

#include <functional>
#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::tidewell::core {

// Lets the visual property editor pick and drag one building slot of a beach
// or a level: a fixed 100 by 100 frame over the slot's position property.
// Dragging stores a new position text, whose updater moves the slot.
class BuildingPropertyHolder : public kite::RectanglePropertyHolderBase {
 public:
  using ScreenPosition = std::function<math::Point2<int>()>;

  // Registers with the visual editor when one is installed; reads nothing.
  BuildingPropertyHolder(ScreenPosition screen_position, const std::string& holder_name,
                         const std::string& position_property_name, const std::string& manager_id);
  ~BuildingPropertyHolder() override;

  // The position property parsed as a point; (0, 0) while it holds none.
  math::Point2<int> position() const override { return stored_point(position_property_name_); }
  math::Dimensions2<int> dimensions() const override { return {100, 100}; }
  void set_position(const math::Point2<int>& position) override {
    store_point(position_property_name_, position);
  }
  // A slot is moved, never resized.
  void set_dimensions(const math::Dimensions2<int>&) override {}
  // Raises std::bad_function_call when made without a screen-position function.
  math::Point2<int> screen_position() const override { return screen_position_(); }
  bool is_selectable() const override { return selectable_; }

  void set_selectable(bool selectable) { selectable_ = selectable; }
  void clear_selectable() { selectable_ = false; }

 private:
  ScreenPosition screen_position_;
  std::string position_property_name_;
  bool selectable_ = true;
};

}  // namespace corva::tidewell::core
