#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::gui {

void GameDesktop::Impl_::create_interface() {
  interface = std::make_shared<Interface>(desktop, session);
  interface->set_position({0, 0});
  interface->set_menu_callback([this] {
    if (desktop.break_handler()) desktop.break_handler()();
  });
  interface->hide();
}

// Made again a child of the desktop, the panel comes above the views the
// level's start added (the recycle bin, the item buttons).
void GameDesktop::Impl_::start_interface() {
  interface->set_mission(game.mission());
  desktop.add_child(*interface);
  interface->set_visible(true);
}

void GameDesktop::Impl_::update_interface(float dt) { interface->update(dt); }

void GameDesktop::Impl_::on_interface_bonus_appeared(const std::shared_ptr<logic::BonusBase>& bonus) {
  if (const auto customer_bonus = std::dynamic_pointer_cast<logic::CustomerBonusBase>(bonus))
    interface->show_bonus(customer_bonus);
}

// Another bonus ending leaves the one shown in place.
void GameDesktop::Impl_::on_interface_bonus_disappeared(const std::shared_ptr<logic::BonusBase>& bonus) {
  if (bonus && interface->bonus() == bonus) interface->hide_bonus();
}

}  // namespace corva::tidewell::gui
