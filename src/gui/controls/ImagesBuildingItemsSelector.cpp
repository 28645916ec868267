#include "gui/controls/ImagesBuildingItemsSelector.hpp"

#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

ImagesBuildingItemsSelector::ImagesBuildingItemsSelector(kite::Control& manager)
    : BuildingItemsSelectorBase(manager) {}

std::string ImagesBuildingItemsSelector::item_key(const logic::Item& item) const {
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(item);
  return visual ? visual->image_name() : item.name();
}

}  // namespace corva::tidewell::gui
