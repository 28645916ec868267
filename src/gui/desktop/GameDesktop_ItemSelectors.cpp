// The building items selectors of the level: the picture buttons around each
// clickable building through which the seller is sent for an item.
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"

namespace corva::tidewell::gui {

// A level started again on the same desktop leaves no buttons of the last one.
void GameDesktop::Impl_::register_buildings_item_selectors() {
  if (building_items_selector_manager) building_items_selector_manager->remove_from_parent();
  building_items_selector_manager = std::make_shared<BuildingItemsSelectorManager>();
  building_items_selector_manager->set_on_item_selected(
      [this](const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item) {
        on_building_item_selected(building, item);
      });
  for (const std::shared_ptr<logic::Building>& building : game.buildings())
    if (obj_selector_property(*building)) building_items_selector_manager->add_building(building);
  attach_litter_balloons();
  desktop.add_child(*building_items_selector_manager);
  building_items_selector_manager->set_position({0, 0});
  // The buttons answer the mouse only inside their parent.
  building_items_selector_manager->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
}

void GameDesktop::Impl_::update_buildings_item_selectors(float dt) {
  if (building_items_selector_manager) building_items_selector_manager->update(dt);
}

std::optional<math::Point2<int>> GameDesktop::Impl_::item_button_position(const std::string& item) const {
  if (!building_items_selector_manager) return std::nullopt;
  return building_items_selector_manager->find_item_button_position(item);
}

}  // namespace corva::tidewell::gui
