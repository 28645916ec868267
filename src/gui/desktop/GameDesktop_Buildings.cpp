// The buildings of a resort level on the desktop: which of them a click can
// pick, the click on one of their items, and customers walking to them,
// visiting them and leaving them.
#include <cstdint>

#include "animation/AnimationRender.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/click_mask_path.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel buildings_channel("Main.GameDesktop_Buildings", log_channel_info, 0);

// The buildings a click can pick: not the cloakroom, lounges, the tower, the
// food influence or the robot's station, which have no items to choose.
bool is_selectable(logic::BuildingKind kind) {
  switch (kind) {
    case logic::building_cloakroom:
    case logic::building_lounge:
    case logic::building_tower:
    case logic::building_food_influence:
    case logic::building_robot:
      return false;
    default:
      return true;
  }
}

// The picture whose opaque pixels take the building's clicks: its mask when
// the content has one, else the building's own animation. The skin's cache
// keeps it alive for the selector, which holds it weakly.
std::shared_ptr<kite::a3d::Animation> click_mask_of(const BuildingCommonProperty& property) {
  const std::string mask_path = core::data_path(click_mask_path(property.animation_path()));
  if (auto mask = kite::properties_skin()->get_a3d_animation(mask_path)) return mask;
  return property.animation()->animation();
}

}  // namespace

// A building without a view has nothing to be picked by and stays out.
void GameDesktop::Impl_::make_buildings_selectable() {
  for (const std::shared_ptr<logic::Building>& building : game.buildings()) {
    if (!is_selectable(building->kind())) continue;
    const std::shared_ptr<BuildingCommonProperty> property = building_common_property(*building);
    if (!property) continue;
    const auto selector =
        add_obj_selector_property(building, click_mask_of(*property), property->animation()->mirrored());
    selector->set_select_callback([this, weak = std::weak_ptr<logic::Building>(building)](const math::Point2<int>&) {
      if (const auto alive = weak.lock()) on_building_selected(alive);
    });
    object_selector.add(building, 1.0f);
  }
}

// The souvenir shop's chosen-item mark goes with the building items
// selector, which brings it.
void GameDesktop::Impl_::on_building_item_selected(const std::weak_ptr<logic::Building>& weak_building,
                                                   const std::weak_ptr<logic::Item>& weak_item) {
  const std::shared_ptr<logic::Building> building = weak_building.lock();
  const std::shared_ptr<logic::Item> item = weak_item.lock();
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!building || !item || !seller) return;
  move_subject(seller, buildings_parking_controller->seller_parking_position(building),
               [this, weak_building, weak_item] {
                 const auto reached = weak_building.lock();
                 const auto taken = weak_item.lock();
                 if (reached && taken) on_seller_reached_building_item(reached, taken);
               });
  session.tutorial_manager().raise_building_item_selected(logic::item_kind_type_of(item->name()));
  play_sound("building-item-selected");
}

void GameDesktop::Impl_::on_customer_wants_to_building(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& wanted = action.data<logic::GameActionCustomerWantsToBuilding>();
  const std::shared_ptr<logic::Customer>& customer = wanted.customer;
  const std::shared_ptr<logic::Building>& building = wanted.building;
  if (!customer || !building) return;
  if (!customer->in_game()) {
    buildings_channel << "Customer: " << static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(customer.get()))
                      << " NOT IN GAME" << std::endl;
    return;
  }
  const auto animation = subject_animation_controller(*customer);
  if (animation) animation->reset_action();
  const BuildingsParkingController::Position place = buildings_parking_controller->customer_parking_position(building);
  const std::weak_ptr<logic::Building> weak_building = building;
  if (building->kind() == logic::building_cloakroom) {
    move_subject(customer, place, for_customer(customer, [this, weak_building](const auto& c) {
                   on_customer_reached_cloakroom(c, weak_building);
                 }));
    return;
  }
  customer_action_controller.remove_action(customer);
  if (animation) animation->reset_action();
  move_subject(customer, place, for_customer(customer, [this, weak_building](const auto& c) {
                 on_customer_reached_building(c, weak_building);
               }));
}

void GameDesktop::Impl_::on_customer_reached_building(const std::shared_ptr<logic::Customer>& customer,
                                                      const std::weak_ptr<logic::Building>& weak_building) {
  const std::shared_ptr<logic::Building> building = weak_building.lock();
  if (!building) return;
  game.customer_router().visit_building(customer, building);
  if (const auto trajectory = subject_trajectory_controller(*customer)) {
    const bool left_half = customer->position().x < static_cast<float>(screen_system.screen_width() / 2);
    trajectory->set_direction(left_half ? direction_down_left : direction_down_right);
  }
  if (building->kind() == logic::building_playground || building->kind() == logic::building_aquapark)
    customer_action_controller.start_special_action(customer, logic::name_of(building->kind()));
}

void GameDesktop::Impl_::on_customer_visit_building(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& visit = action.data<logic::GameActionCustomerVisitBuilding>();
  if (!visit.customer || !visit.building || visit.building->kind() != logic::building_lounge) return;
  if (const auto animation = subject_animation_controller(*visit.customer)) animation->set_action(customer_action_lie);
}

// The took-bonus kind carries no payload and shows nothing.
void GameDesktop::Impl_::on_customer_left_building(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& left = action.data<logic::GameActionCustomerLeftBuilding>();
  if (!left.customer || !left.building || left.building->kind() != logic::building_lounge) return;
  show_customer_left_lounge_hint(left.customer);
}

}  // namespace corva::tidewell::gui
