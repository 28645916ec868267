#pragma once

#include "gui/controls/BuildingItemsSelectorBase.hpp"

namespace corva::tidewell::gui {

// Keys and pictures the buttons by the item's picture (its visual
// property's image name): the selector of the souvenir and toy shops, whose
// items share one name and differ by their picture. An item without a
// picture goes by its name.
class ImagesBuildingItemsSelector : public BuildingItemsSelectorBase {
 public:
  explicit ImagesBuildingItemsSelector(kite::Control& manager);

 protected:
  std::string item_key(const logic::Item& item) const override;
};

}  // namespace corva::tidewell::gui
