#pragma once

#include <memory>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::logic {
class Item;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Finds the topmost item of an item system whose picture is really hit at a
// point. Picture items all lie on one depth, so the one drawn on top is the
// later in the item system (the order the items are drawn in).
class LinearRanger {
 public:
  explicit LinearRanger(const logic::ItemSystem& items);

  // Of the visible items whose bounds contain the point, the last in the
  // item system whose opaque pixel is under it; empty when none.
  std::shared_ptr<logic::Item> pick(const math::Point2<int>& point) const;

 private:
  const logic::ItemSystem& items_;
};

}  // namespace corva::tidewell::gui
