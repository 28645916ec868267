#pragma once

#include "gui/controls/BuildingItemsSelectorBase.hpp"

namespace corva::tidewell::gui {

// Keys and pictures the buttons by the item's name: the selector of every
// building that offers one item of each kind.
class BuildingItemsSelector : public BuildingItemsSelectorBase {
 public:
  explicit BuildingItemsSelector(kite::Control& manager);

 protected:
  std::string item_key(const logic::Item& item) const override;
};

}  // namespace corva::tidewell::gui
