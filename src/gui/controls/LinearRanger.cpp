#include "gui/controls/LinearRanger.hpp"

#include <iterator>

#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

LinearRanger::LinearRanger(const logic::ItemSystem& items) : items_(items) {}

// Walking from the last item down visits the candidates top first, so the
// first pixel hit is the answer and ties need no sort.
std::shared_ptr<logic::Item> LinearRanger::pick(const math::Point2<int>& point) const {
  for (auto it = std::make_reverse_iterator(items_.end()); it != std::make_reverse_iterator(items_.begin()); ++it) {
    const std::shared_ptr<logic::Item>& item = *it;
    const std::shared_ptr<ItemVisualProperty> visual = item ? item_visual_property(*item) : nullptr;
    if (visual && visual->is_visible() && visual->hit_test(point)) return item;
  }
  return nullptr;
}

}  // namespace corva::tidewell::gui
