#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::kite {

// The plain rectangle holder: "position" and "dimensions" of its group are
// the rectangle (texts of two integers, "x; y"), created with defaults when
// missing. Storing a new rectangle sets the properties, so the updaters that
// the holder's owner bound to them move and resize the object. The holder is
// known to the visual editor for its whole life.
class RectanglePropertyHolder : public RectanglePropertyHolderBase {
 public:
  // Defaults position (0, 0) and dimensions 50 by 50; the common properties
  // when `common`, else those of the current language.
  RectanglePropertyHolder(const std::string& name, bool common);
  RectanglePropertyHolder(const std::string& name, const std::string& manager_id);
  RectanglePropertyHolder(const std::string& name, const char* manager_id)
      : RectanglePropertyHolder(name, std::string(manager_id)) {}
  // A width or height of 0 or less in the defaults becomes 50.
  RectanglePropertyHolder(const std::string& name, const math::Point2<int>& position,
                          const math::Dimensions2<int>& dimensions, bool common);
  RectanglePropertyHolder(const std::string& name, const math::Point2<int>& position,
                          const math::Dimensions2<int>& dimensions, const std::string& manager_id);
  RectanglePropertyHolder(const std::string& name, const math::Point2<int>& position,
                          const math::Dimensions2<int>& dimensions, const char* manager_id)
      : RectanglePropertyHolder(name, position, dimensions, std::string(manager_id)) {}
  ~RectanglePropertyHolder() override;

  math::Point2<int> position() const override { return stored_point("position"); }
  math::Dimensions2<int> dimensions() const override { return stored_dimensions("dimensions"); }
  void set_position(const math::Point2<int>& position) override { store_point("position", position); }
  void set_dimensions(const math::Dimensions2<int>& dimensions) override { store_dimensions("dimensions", dimensions); }
  math::Point2<int> screen_position() const override { return position(); }
  bool is_selectable() const override { return true; }

 private:
  void init_properties(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions);
};

}  // namespace corva::kite
