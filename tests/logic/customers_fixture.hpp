#pragma once

// A level for the tests of customers, waves, the router and the orders
// controller: a game filled by a creator that hands over whatever the test
// put into it, driven frame by frame as the desktop drives it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameParameters.hpp"
#include "logic/GameSetup.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/Wave.hpp"
#include "logic/game_config_keys.hpp"
#include "platform/crt_random.hpp"

namespace customers_test {

namespace logic = corva::tidewell::logic;

using ActionKinds = std::vector<logic::GameActionKind>;

// Hands the game whatever the test put here.
class TestLevel : public logic::GameCreator {
 public:
  void on_create(logic::GameSetup& setup) override {
    setup.set_parameters(parameters);
    setup.set_seller(seller);
    if (!buildings.empty()) setup.set_buildings(buildings.data(), static_cast<int>(buildings.size()));
    if (!waves.empty()) setup.add_waves(waves.data(), static_cast<int>(waves.size()));
  }

  logic::GameParameters parameters;
  std::shared_ptr<logic::Seller> seller = std::make_shared<logic::Seller>();
  std::vector<std::shared_ptr<logic::Building>> buildings;
  std::vector<logic::Wave> waves;
};

inline std::shared_ptr<logic::Item> make_item(const std::string& name, bool retained = false) {
  auto item = std::make_shared<logic::Item>(name);
  logic::add_property<logic::ItemNormalProperty>(*item)->set_retained(retained);
  return item;
}

// An order of one request for the item name.
inline logic::CustomerOrder order_for(const std::string& name, const std::string& item_id = {}) {
  logic::CustomerRequestTags tags;
  tags.add_tag(name);
  tags.set_item_id(item_id);
  logic::CustomerOrder order(3);
  order.add_request(logic::CustomerRequest(tags));
  return order;
}

inline ActionKinds kinds_of(const std::vector<logic::GameAction>& actions) {
  ActionKinds kinds;
  for (const logic::GameAction& action : actions) kinds.push_back(action.kind());
  return kinds;
}

// The actions of one kind, in order.
inline std::vector<logic::GameAction> of_kind(const std::vector<logic::GameAction>& actions,
                                              logic::GameActionKind kind) {
  std::vector<logic::GameAction> found;
  for (const logic::GameAction& action : actions)
    if (action.kind() == kind) found.push_back(action);
  return found;
}

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::crt_srand(1);
    using namespace corva::tidewell::logic::config_keys;
    game_customers_wave_appearance_time_min.sync();
    game_customers_wave_appearance_time_max.sync();
  }

  std::shared_ptr<logic::Building> add_building(logic::BuildingKind kind, const std::string& name,
                                                std::initializer_list<const char*> items = {}) {
    auto building = std::make_shared<logic::Building>(kind, name, 0);
    for (const char* item : items) building->items().add(make_item(item));
    level.buildings.push_back(building);
    return building;
  }

  // Starts the game and processes its game_started.
  void start() {
    game.start(level);
    frame();
  }

  // What the desktop does at the start of a frame: takes the queued actions
  // and has the game process them; returns them.
  std::vector<logic::GameAction> frame() {
    std::vector<logic::GameAction> actions(game.actions_count());
    const int taken = game.take_actions(actions.data(), static_cast<int>(actions.size()));
    actions.resize(taken);
    game.process_actions(actions.data(), taken);
    return actions;
  }

  // A customer in the game, as if it had just appeared; its
  // customer_appeared waits for the next frame.
  std::shared_ptr<logic::Customer> add_customer(logic::CustomerKind kind = logic::customer_fatman,
                                                float waiting_time = 100) {
    auto customer = std::make_shared<logic::Customer>(kind);
    game.add_object(customer);
    customer->set_waiting_time(waiting_time);
    game.add_action(logic::make_game_action_customer_appeared(customer));
    return customer;
  }

  logic::Game game;
  TestLevel level;
};

}  // namespace customers_test
