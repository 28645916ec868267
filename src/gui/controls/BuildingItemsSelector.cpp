/*
 * Hands the base class the item's own name, so two items of equal name share one button.
 */
#include "gui/controls/BuildingItemsSelector.hpp"

#include "logic/Item.hpp"

namespace corva::tidewell::gui {

BuildingItemsSelector::BuildingItemsSelector(kite::Control& manager) : BuildingItemsSelectorBase(manager) {}

std::string BuildingItemsSelector::item_key(const logic::Item& item) const { return item.name(); }

}  // namespace corva::tidewell::gui
