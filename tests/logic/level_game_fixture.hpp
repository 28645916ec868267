#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "logic/BonusManager.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "platform/crt_random.hpp"

namespace level_game {

namespace logic = corva::tidewell::logic;

// Mood thresholds under which a mood level of 0.7 is almost dissatisfied and
// 1 is dissatisfied.
inline std::vector<float> mood_thresholds() { return {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}; }

// A game that is not started (so the game's own bonus manager has no
// controllers) but has parameters: customers join it, visit buildings and
// queue their actions in it, and the tests drive the parts under test
// themselves, bonuses through a bonus manager of their own. Configuration
// values take their defaults; the random generator starts from seed 1.
class LevelGameTest : public ::testing::Test {
 protected:
  LevelGameTest() {
    corva::kite::application_config().sync_values();
    platform::crt_srand(1);
    parameters.mood_thresholds = mood_thresholds();
    game.set_parameters(parameters);
  }

  // Replaces the game's parameters by the fixture's.
  void apply_parameters() { game.set_parameters(parameters); }

  // A customer in the game with 10 s of patience.
  std::shared_ptr<logic::Customer> add_customer(logic::CustomerKind kind = logic::customer_woman) {
    auto customer = std::make_shared<logic::Customer>(kind);
    customer->set_game(&game);
    customer->set_waiting_time(10);
    return customer;
  }

  // Gives the customer an order with one unserved request for the item kind.
  static void give_order(logic::Customer& customer, logic::ItemKind item = logic::item_juice) {
    logic::CustomerRequestTags tags;
    tags.add_tag(item);
    logic::CustomerOrder order(0);
    order.add_request(logic::CustomerRequest(tags));
    customer.order() = order;
  }

  std::shared_ptr<logic::Building> add_building(logic::BuildingKind kind) {
    return std::make_shared<logic::Building>(kind, "building-" + std::to_string(buildings_made++), 0);
  }

  // The customer, with an unserved order, visits a new building of the kind.
  std::shared_ptr<logic::Customer> add_visitor(logic::BuildingKind kind = logic::building_food) {
    auto customer = add_customer();
    give_order(*customer);
    game.customer_router().visit_building(customer, add_building(kind));
    return customer;
  }

  // Takes every queued action out of the game.
  std::vector<logic::GameAction> take_actions() {
    std::vector<logic::GameAction> batch(static_cast<std::size_t>(game.actions_count()));
    batch.resize(static_cast<std::size_t>(game.take_actions(batch.data(), static_cast<int>(batch.size()))));
    return batch;
  }

  // The kinds of the queued actions, taken out of the game.
  std::vector<logic::GameActionKind> take_action_kinds() {
    std::vector<logic::GameActionKind> kinds;
    for (const logic::GameAction& action : take_actions()) kinds.push_back(action.kind());
    return kinds;
  }

  // Hands the queued actions to the bonus manager, as the game does at the
  // start of a frame, and keeps them in `seen`; returns them.
  std::vector<logic::GameAction> deliver() {
    const std::vector<logic::GameAction> batch = take_actions();
    manager.process_actions(batch.data(), static_cast<int>(batch.size()));
    seen.insert(seen.end(), batch.begin(), batch.end());
    return batch;
  }

  // One frame: the actions of the last one, then the bonus manager's step.
  void frame(float dt) {
    deliver();
    manager.update(dt);
  }

  // The delivered actions of the kind.
  std::vector<logic::GameAction> seen_of(logic::GameActionKind kind) const {
    std::vector<logic::GameAction> found;
    for (const logic::GameAction& action : seen)
      if (action.kind() == kind) found.push_back(action);
    return found;
  }

  logic::GameParameters parameters;
  logic::Game game;
  logic::BonusManager manager{&game};
  std::vector<logic::GameAction> seen;
  int buildings_made = 0;
};

}  // namespace level_game
