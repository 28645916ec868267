/*
 * Connects the rules that decide on bonuses with the manager that runs them. Game actions come in
 * as a batch and go one by one, in order, to the handler of their kind; a derived controller
 * reacts there or in its update and passes new bonuses on through add_bonus. The default handlers
 * do nothing.
 */
#include "logic/BonusController.hpp"

#include "corva/LogChannel.hpp"
#include "logic/BonusManager.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.BonusController", corva::log_channel_info, 0);

// The manager is held by plain pointer and not owned, so it must outlive the controller's use of
// it.
BonusController::BonusController(BonusManager* manager) : manager_(manager) {}

BonusController::~BonusController() = default;

void BonusController::on_game_started(const GameAction&) {}

void BonusController::on_customer_served(const GameAction&) {}

void BonusController::on_bonus_appeared(const GameAction&) {}

void BonusController::on_bonus_disappeared(const GameAction&) {}

void BonusController::on_shark_select_customer(const GameAction&) {}

void BonusController::on_shark_reset_customer(const GameAction&) {}

void BonusController::on_customer_wants_to_building(const GameAction&) {}

// The bonus does not start here: it waits in the manager's queue until an update of the manager
// activates it.
void BonusController::add_bonus(const std::shared_ptr<BonusBase>& bonus) { manager_->add_bonus(bonus); }

void BonusController::process_action(const GameAction& action) {
  switch (action.kind()) {
    case game_started: on_game_started(action); break;
    case customer_served: on_customer_served(action); break;
    case bonus_appeared: on_bonus_appeared(action); break;
    case bonus_disappeared: on_bonus_disappeared(action); break;
    case customer_wants_to_building: on_customer_wants_to_building(action); break;
    case shark_select_customer: on_shark_select_customer(action); break;
    case shark_reset_customer: on_shark_reset_customer(action); break;
    default: break;
  }
}

void BonusController::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) process_action(actions[i]);
}

}  // namespace corva::tidewell::logic
