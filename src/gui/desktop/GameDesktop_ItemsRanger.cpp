// The items ranger of a resort level: the invisible layer through which the
// player points at and clicks the litter lying in the scene.
#include "gui/controls/ItemsRangerControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Cleaner.hpp"

namespace corva::tidewell::gui {

void GameDesktop::Impl_::create_items_ranger() {
  items_ranger = std::make_shared<ItemsRangerControl>(desktop, item_system);
  items_ranger->set_position({0, 0});
  items_ranger->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  items_ranger->set_on_click([this](const std::shared_ptr<logic::Item>& trash) { on_trash_selected(trash); });
}

// The robot collects the litter by itself: nothing lying there takes clicks.
// A level after a robot level on the same desktop gets the ranger back.
void GameDesktop::Impl_::attach_items_ranger_for_cleaner() {
  const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
  const bool robot = cleaner && cleaner->kind() == logic::cleaner_robot;
  if (robot)
    items_ranger->remove_from_parent();
  else if (items_ranger->parent() == nullptr)
    desktop.add_child(*items_ranger);
}

void GameDesktop::Impl_::update_items_ranger(float dt) { items_ranger->update(dt); }

}  // namespace corva::tidewell::gui
