/*
 * Tests a building kind against the four kinds that go without a view.
 */
#include "gui/desktop/search_level_buildings.hpp"

namespace corva::tidewell::gui {

bool is_viewless_on_search_level(logic::BuildingKind kind) {
  return kind == logic::building_lounge || kind == logic::building_playground || kind == logic::building_aquapark ||
         kind == logic::building_tower;
}

}  // namespace corva::tidewell::gui
