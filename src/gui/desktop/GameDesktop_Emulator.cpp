/*
 * Wires an optional automatic player to the desktop's own handlers and plays the seller's
 * animations. The player's choices arrive through callbacks and end in the desktop's on_ methods,
 * while its seating question is answered by can_seat_customer. Serving at a food building hides
 * the seller's items balloon, plays the item's action at the upgrade's speed and shows the balloon
 * again from the end callback.
 */
#include <cmath>
#include <memory>

#include "core/BuildingUpgrade.hpp"
#include "core/FoodInfluenceUpgradeCustomData.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/UserEmulatorController.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// Each step falls through to null, so with no seller, no common property or an expired renderer
// the call does nothing.
void show_seller_items_balloon(const logic::Game& game, bool shown) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  const auto common = seller ? subject_common_property(*seller) : nullptr;
  if (const auto renderer = common ? common->renderer().lock() : nullptr) renderer->set_items_tooltip_enabled(shown);
}

}  // namespace

// The automatic player hears every game action before the other listeners,
// so that it selects a new order in the frame the order is queued.
void GameDesktop::Impl_::create_user_emulator() {
  if (!logic::config_keys::game_user_emulator_enabled.value()) return;
  user_emulator = std::make_shared<UserEmulatorController>(game, configured_play_pace());
  user_emulator->set_select_customer_callback([this](const std::weak_ptr<logic::Customer>& customer) {
    if (const auto alive = customer.lock()) on_customer_selected(alive);
  });
  user_emulator->set_select_order_callback([this](const std::weak_ptr<logic::Customer>& customer) {
    if (const auto alive = customer.lock()) on_order_selected(alive);
  });
  user_emulator->set_beach_items(item_system);
  // The weak pointer is passed on unlocked, unlike the customer's above, so an expired item
  // reaches the handler.
  user_emulator->set_select_trash_callback(
      [this](const std::weak_ptr<logic::Item>& trash) { on_trash_selected(trash); });
  user_emulator->set_recycle_bin_callback([this] { on_recycle_bin_clicked(); });
  user_emulator->set_select_building_item_callback(
      [this](const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item) {
        on_building_item_selected(building, item);
      });
  user_emulator->set_seating_test([this](const std::shared_ptr<logic::Customer>& customer) {
    // The reason is required by the call but dropped here: the player gets only yes or no.
    int reason = 0;
    return can_seat_customer(customer, reason);
  });
  user_emulator->set_select_shark_callback([this](const std::weak_ptr<logic::Shark>& shark) {
    const auto alive = shark.lock();
    if (!alive) return;
    const math::Point2<float>& at = alive->position();
    // Rounds to the nearest whole point, halves away from zero: 10.5 gives 11 and -10.5 gives -11,
    // where a bare cast would give 10 and -10.
    on_shark_selected({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))}, alive);
  });
  // Inserting anything else at the front after this would take the first place from the player.
  listeners.insert(listeners.begin(), user_emulator);
}

void GameDesktop::Impl_::play_seller_welcome() { seller_actions->play_once(seller_action_welcome, nullptr); }

// Creaming a customer keeps the seller as long as a lounge visit lasts with
// the player's lounge upgrade (one frame without it).
void GameDesktop::Impl_::play_seller_cream() {
  seller_actions->play(seller_action_cream, building_visit_delay(logic::building_lounge), nullptr);
}

// The food-influence upgrade speeds up the seller's serving at food
// buildings; the items balloon hides while he prepares the item.
void GameDesktop::Impl_::play_seller_take_animation(const logic::Building& building, const logic::Item& item) {
  // Leaves before the balloon is hidden, since no end callback would follow to show it again.
  if (building.kind() != logic::building_food) return;
  show_seller_items_balloon(game, false);
  seller_actions->play_item_action(item, food_serving_speed(), [this] { on_seller_take_animation_end(); });
}

void GameDesktop::Impl_::on_seller_take_animation_end() { show_seller_items_balloon(game, true); }

// Falls back to 1.0 both when no upgrade is owned and when its custom data is of another type, as
// the cast then gives null.
float GameDesktop::Impl_::food_serving_speed() const {
  const core::BuildingUpgrade* upgrade = owned_upgrade(logic::building_food_influence);
  const auto influence =
      upgrade ? std::dynamic_pointer_cast<core::FoodInfluenceUpgradeCustomData>(upgrade->custom_data()) : nullptr;
  return influence ? influence->speed_k() : 1.0f;
}

// Dereferences the pointer, so the player must exist before this is called.
const SellerActionsPlayer& GameDesktop::seller_actions() const { return *impl_->seller_actions; }

// Null while there is no bar, so callers must check it.
const SellerBusyBar* GameDesktop::seller_busy_bar() const { return impl_->seller_busy_bar.get(); }

}  // namespace corva::tidewell::gui
