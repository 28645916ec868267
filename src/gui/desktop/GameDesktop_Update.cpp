/*
 * Drives a resort level frame by frame and turns queued game actions into effects on the desktop.
 * The update drains the queue first: a batch goes through the game, then the session, then
 * on_game_action, whose switch runs the desktop's own handler before the listeners hear the
 * action. Bonus handlers keep their effects in money_multiplier, trash_disabled and the seller's
 * speed until the bonus goes. The end of the game sets mission_over, and watch_level_time, the
 * last step of a frame, waits on that flag to report the result.
 */
#include <vector>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "core/TutorialCloseEvent.hpp"
#include "core/TutorialManager.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/UserEmulatorController.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/BonusBase.hpp"
#include "logic/BonusKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/CustomerBonusBase.hpp"
#include "logic/FactorBonus.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

// A bonus that carries no factor gives 1, which leaves a value unchanged whether it is multiplied
// or divided.
float factor_of(const logic::BonusBase& bonus) {
  const auto* factor = dynamic_cast<const logic::FactorBonus*>(&bonus);
  return factor ? factor->value() : 1.0f;
}

// The seller-speed bonus multiplies the seller's speed while it lasts and
// divides it by the same factor when it goes.
template <class Change>
void change_seller_speed_of(const logic::Game& game, Change change) {
  const auto& seller = game.seller();
  if (!seller) return;
  if (const auto property = subject_common_property(*seller)) property->set_speed(change(property->speed()));
}

}  // namespace

void GameDesktop::Impl_::update(float dt) {
  if (!started) return;
  process_game_actions();
  game.update(dt);
  renderer_manager.update(dt);
  update_items_ranger(dt);
  items_balloon_controller.update(dt);
  object_selector.update(dt);
  update_interface(dt);
  update_buildings_item_selectors(dt);
  // Finished listeners are erased here, between dispatches: erasing inside the index walk of
  // on_game_action would shift the entries and skip one.
  drop_finished_listeners();
  seller_actions->update(dt);
  if (seller_busy_bar) seller_busy_bar->update(dt);
  customer_action_controller.update(dt);
  for (SubjectActionController& controller : subject_action_controllers) controller.update(dt);
  update_serving_controllers(dt);
  update_tutorial(dt);
  update_minigames(dt);
  drop_finished_minigames();
  if (user_emulator) user_emulator->update(dt);
  // Last, because it may call the handler that ends the level: nothing else of this frame runs
  // after that.
  watch_level_time(dt);
}

void GameDesktop::Impl_::process_game_actions() {
  const int n = game.actions_count();
  if (n <= 0) return;
  std::vector<logic::GameAction> batch(static_cast<std::size_t>(n));
  // Only as many actions as take_actions reports are dispatched. The batch is a local copy, so
  // handlers that queue new actions do not disturb the walk over it.
  const int taken = game.take_actions(batch.data(), n);
  dispatch_game_actions(batch.data(), taken);
}

void GameDesktop::Impl_::dispatch_game_actions(const logic::GameAction* actions, int n) {
  // The game works through the whole batch before the desktop sees its first action, so a handler
  // meets the state after the entire batch, not after its own action alone.
  game.process_actions(actions, n);
  session.process_game_actions(actions, static_cast<unsigned>(n));
  for (int i = 0; i < n; ++i) on_game_action(actions[i]);
}

// Handlers and listeners may register listeners (links of a new customer,
// umbrellas): they join the end of the list and, the walk going by index so
// that growing the list is safe, hear the action being handed round too.
void GameDesktop::Impl_::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::game_started:
      on_game_started();
      break;
    case logic::customer_appeared:
      if (action.payload()) create_customer_views(action.data<logic::GameActionCustomerAppeared>().customer);
      break;
    case logic::customer_wants_to_leave:
      on_customer_wants_to_leave(action);
      break;
    case logic::game_over:
      on_game_over();
      break;
    case logic::customer_served:
      on_customer_served(action);
      break;
    case logic::bonus_appeared:
      on_bonus_appeared(action);
      break;
    case logic::bonus_disappeared:
      on_bonus_disappeared(action);
      break;
    case logic::customer_visit_building:
      on_customer_visit_building(action);
      break;
    // Both kinds share one handler, which must cope with an action of either.
    case logic::customer_took_bonus:
    case logic::customer_left_building:
      on_customer_left_building(action);
      break;
    case logic::customer_wants_to_building:
      on_customer_wants_to_building(action);
      break;
    case logic::customer_generate_order:
      on_customer_request(action);
      break;
    case logic::shark_wants_to_dive:
      on_shark_wants_to_dive(action);
      break;
    case logic::shark_select_customer:
      on_shark_select_customer(action);
      break;
    case logic::shark_reset_customer:
      on_shark_reset_customer(action);
      break;
    case logic::customer_took_item:
      on_customer_took_item(action);
      break;
    default:
      break;
  }
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    // The copied shared pointer keeps the listener alive and reachable when a handler grows the
    // list and the vector reallocates.
    const std::shared_ptr<logic::GameActionListener> listener = listeners[i];
    listener->on_game_action(action);
  }
}

void GameDesktop::Impl_::on_game_started() {
  if (game.buildings().count_of_kind(logic::building_tower) > 0) create_rescuer_views();
  set_up_cleaner();
  level_maps.obstacles_map().clear_obstacle_images();
}

void GameDesktop::Impl_::on_game_over() {
  // The goodbye runs while mission_over is still false; code that tests the flag, as trash_step
  // does, would act differently if it were set first.
  say_goodbye_to_customers();
  mission_over = true;
  // The end of the day's whistle shows over the beach alone.
  if (text_renderer) text_renderer->clear();
  mission_over_time_left = mission_over_animation->has_animation() ? mission_over_animation->play_time() : 0.0f;
  desktop.add_child(mission_over_layer);
  session.tutorial_manager().raise_close_event(core::TutorialCloseEvent{});
}

void GameDesktop::Impl_::on_bonus_appeared(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& bonus = action.data<logic::GameActionBonusAppeared>().bonus;
  if (!bonus) return;
  switch (bonus->kind()) {
    case logic::bonus::bonus_inc_money:
      money_multiplier = factor_of(*bonus);
      break;
    case logic::bonus::bonus_seller_speed:
      change_seller_speed_of(game, [&](float speed) { return speed * factor_of(*bonus); });
      break;
    case logic::bonus::bonus_disable_trash:
      trash_disabled = true;
      break;
    case logic::bonus::bonus_shark:
      if (const auto shark = std::dynamic_pointer_cast<logic::SharkBonus>(bonus)) on_shark_bonus_appeared(shark);
      break;
    default:
      break;
  }
  // The interface hears of the bonus once its effect is in place; on_bonus_disappeared goes the
  // other way round, interface first.
  on_interface_bonus_appeared(bonus);
  if (dynamic_cast<const logic::CustomerBonusBase*>(bonus.get()))
    play_sound("customer-bonus-appeared/" + logic::bonus::name_of(bonus->kind()));
}

void GameDesktop::Impl_::on_bonus_disappeared(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& bonus = action.data<logic::GameActionBonusDisappeared>().bonus;
  if (!bonus) return;
  on_interface_bonus_disappeared(bonus);
  switch (bonus->kind()) {
    case logic::bonus::bonus_inc_money:
      money_multiplier = 1.0f;
      break;
    case logic::bonus::bonus_seller_speed:
      // Undoes the multiplication made on appearance: with a factor of 1.5 a speed of 80 went to
      // 120 and comes back to 80.
      change_seller_speed_of(game, [&](float speed) { return speed / factor_of(*bonus); });
      break;
    case logic::bonus::bonus_disable_trash:
      trash_disabled = false;
      break;
    default:
      break;
  }
}

void GameDesktop::Impl_::drop_finished_listeners() {
  std::erase_if(listeners, [](const std::shared_ptr<logic::GameActionListener>& listener) {
    return listener->is_finished();
  });
}

// Once the mission-over animation has played (at once when there is none),
// the level ends exactly once: complete when the mission ended within the
// level's time, failed otherwise.
void GameDesktop::Impl_::watch_level_time(float dt) {
  if (!mission_over || level_end_reported) return;
  if (mission_over_time_left > 0) {
    // With 1.0 left and frames of 0.4 the rest goes 0.6, 0.2, -0.2, and the third frame goes on to
    // report the end.
    mission_over_animation->update(dt);
    mission_over_time_left -= dt;
    if (mission_over_time_left > 0) return;
  }
  // Set before the handler runs, so a call that comes back into this method finds the end already
  // reported.
  level_end_reported = true;
  const std::shared_ptr<logic::MissionBase> mission = game.mission();
  const float limit = session.current_level()->common_settings().level_time();
  // A limit of 0 or less means no limit. With a limit of 120 a mission that took 120 is complete
  // and one that took 121 has failed; without a mission the level fails too.
  const bool complete = mission && (limit <= 0 || mission->elapsed_time() <= limit);
  const Handler& handler = complete ? desktop.level_complete_handler() : desktop.level_failed_handler();
  if (handler) handler();
}

}  // namespace corva::tidewell::gui
