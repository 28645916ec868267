/*
 * Checks how a GameAction pairs a kind with a payload, and how it prints, copies and hands that
 * payload back. The tests build actions through the factory functions or the constructor, then
 * read them by kind, by payload pointer or by typed data. A reader has to check the kind before
 * calling data with the matching struct.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "logic/Building.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"

namespace {

using namespace corva::tidewell::logic;

std::string text_of(const GameAction& action) {
  std::ostringstream text;
  text << action;
  return text.str();
}

TEST(GameAction, PrintsTheKindName) {
  EXPECT_EQ(text_of(make_game_action_game_started()), "game_action_game_started");
  // The factory and the kind differ in name here: mission_over produces the game_over kind.
  EXPECT_EQ(text_of(make_game_action_mission_over()), "game_action_game_over");
  EXPECT_EQ(text_of(GameAction(customer_make_payment, nullptr)), "game_action_customer_make_payment");
  EXPECT_EQ(text_of(make_game_action_customer_generate_order(nullptr)), "game_action_customer_generate_order");
  EXPECT_EQ(text_of(GameAction()), "invalid_game_action");
  // The kind count is one past the valid kinds, so it prints like the default kind of -1.
  EXPECT_EQ(text_of(GameAction(game_action_kind_count, nullptr)), "invalid_game_action");
}

TEST(GameAction, DefaultActionHasNoPayload) {
  const GameAction filler;
  EXPECT_EQ(static_cast<int>(filler.kind()), -1);
  EXPECT_EQ(filler.payload(), nullptr);
}

TEST(GameAction, CopiesShareThePayloadAndKeepItsObjectsAlive) {
  auto building = std::make_shared<Building>(building_food, "bar", 0);
  auto item = std::make_shared<Item>("juice");
  GameAction copy;
  {
    const GameAction action = make_game_action_customer_took_item(nullptr, building, item);
    copy = action;
    EXPECT_EQ(copy.payload(), action.payload());
  }
  // Once the local pointer is reset and the inner action is gone, only the payload shared by the
  // copy can keep the item alive.
  const std::weak_ptr<Item> watched = item;
  item.reset();
  ASSERT_EQ(copy.kind(), customer_took_item);
  EXPECT_FALSE(watched.expired());
  const auto& took = copy.data<GameActionCustomerTookItem>();
  EXPECT_EQ(took.building, building);
  EXPECT_EQ(took.item->name(), "juice");
}

TEST(GameAction, NumbersFollowThePointers) {
  const GameAction leave = make_game_action_customer_wants_to_leave(nullptr, nullptr, nullptr, 2, 3);
  EXPECT_EQ(leave.kind(), customer_wants_to_leave);
  EXPECT_EQ(leave.data<GameActionCustomerWantsToLeave>().orders_served, 2);
  EXPECT_EQ(leave.data<GameActionCustomerWantsToLeave>().orders_planned, 3);
  const GameAction fright = make_game_action_shark_select_customer(nullptr, nullptr, 2.5f);
  EXPECT_EQ(fright.kind(), shark_select_customer);
  EXPECT_FLOAT_EQ(fright.data<GameActionSharkSelectCustomer>().fright_time, 2.5f);
}

}  // namespace
