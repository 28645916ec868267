/*
 * Runs a whole game frame by frame and checks which actions come out when customers finish a rest,
 * are served, arrive at a building or take an item. A test changes level.parameters before
 * start(), because the level hands them to the game while it starts. frame() takes the queued
 * actions and then processes them, so whatever the controller answers during processing comes back
 * from the next frame(). That is why an event is often followed by two frames: the first delivers
 * it, the second returns the answer. Time passes for the controller through update(dt).
 */
#include "logic/OrdersController.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "customers_fixture.hpp"
#include "logic/CustomerRouter.hpp"

namespace {

using namespace customers_test;

class OrdersControllerTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    lounge = add_building(logic::building_lounge, "lounge");
    other_lounge = add_building(logic::building_lounge, "lounge");
    pool = add_building(logic::building_bathing, "pool");
    kiosk = add_building(logic::building_food, "kiosk", {"sandwich"});
    shop = add_building(logic::building_toy, "shop", {"toy"});
    swings = add_building(logic::building_playground, "swings", {"playground"});
    // Equal bounds leave the draw no room: a rest lasts exactly one second, so the tests can count
    // it out, for example as two updates of 0.5.
    level.parameters.customer_idle_time_min = level.parameters.customer_idle_time_max = 1;
    // With the pool as the one weighted kind, a wish is a walk to the pool; tests that want orders
    // replace this map before start().
    level.parameters.building_kind_weights = {{logic::building_bathing, 1}};
    level.parameters.building_customer_capacity = {{"pool", 5}};
  }

  logic::CustomerRouter& router() { return game.customer_router(); }
  logic::OrdersController& orders() { return game.orders_controller(); }

  // Records the building of every order asked for, and fills the order.
  void answer_orders() {
    game.set_order_callback([this](const std::shared_ptr<logic::Customer>&,
                                   const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order,
                                   int) {
      ordered_at.push_back(building);
      order = order_for("sandwich");
      // A return of 1 reports that an order was made; AWishWithoutAnOrderIsTriedAgain returns 0 to
      // report that none was.
      return 1;
    });
  }

  // A customer seated at a lounge and resting there: its first wish is due
  // after one idle second.
  std::shared_ptr<logic::Customer> seated_customer() {
    // The three frames deliver, in turn, the customer's appearance, the welcome and the visit. The
    // order matters: lounge_of() has a lounge to give once the customer has been welcomed, and the
    // rest begins with the arrival there.
    auto customer = add_customer();
    frame();
    router().welcome_customer(customer);
    frame();
    router().visit_building(customer, router().lounge_of(customer));
    frame();
    return customer;
  }

  // The actions queued by one update of the controller.
  std::vector<logic::GameAction> update(float dt) {
    // The update queues its actions and the frame takes them in the same call. Actions still
    // queued from an earlier step would be returned along with them, so drain the queue with
    // frame() first.
    orders().update(dt);
    return frame();
  }

  // Expects a single walk and nothing else. An empty list gives nullptr, so a missing walk fails
  // the caller's comparison instead of reading past the end.
  std::shared_ptr<logic::Building> walk_target(const std::vector<logic::GameAction>& actions) {
    EXPECT_EQ(kinds_of(actions), (ActionKinds{logic::customer_wants_to_building}));
    return actions.empty() ? nullptr : actions[0].data<logic::GameActionCustomerWantsToBuilding>().building;
  }

  // The frame here delivers customer_served. The controller's answer is still queued when serve()
  // returns, and the caller reads it with its own frame().
  void serve(const std::shared_ptr<logic::Customer>& customer) {
    game.add_action(logic::make_game_action_customer_served(customer, 0, 0));
    frame();
  }

  std::shared_ptr<logic::Building> lounge, other_lounge, pool, kiosk, shop, swings;
  std::vector<std::shared_ptr<logic::Building>> ordered_at;
};

// The range 2 to 4 includes both ends, so three plans are possible, each expected for about 100 of
// the 300 customers. The tolerance of 0.07 allows 21 more or fewer. LevelTest::SetUp seeds the
// random numbers, which keeps the counts the same from run to run.
TEST_F(OrdersControllerTest, PlansOrdersWithinTheRange) {
  level.parameters.customer_orders_min = 2;
  level.parameters.customer_orders_max = 4;
  start();
  std::map<int, int> plans;
  for (int i = 0; i < 300; ++i) {
    const auto customer = add_customer();
    frame();
    ++plans[orders().planned_orders(customer)];
    EXPECT_EQ(orders().served_orders(customer), 0);
  }
  EXPECT_EQ(plans.size(), 3u);
  for (const auto& [planned, count] : plans) EXPECT_NEAR(count / 300.0, 1 / 3.0, 0.07) << planned;

  // This customer is made without a customer_appeared action, the point at which the others get
  // their plan.
  const auto unknown = std::make_shared<logic::Customer>(logic::customer_boy);
  EXPECT_EQ(orders().planned_orders(unknown), 0) << "a customer that never appeared plans nothing";
}

TEST_F(OrdersControllerTest, OneOrderPlannedMeansTheFirstServedOrderEndsTheVisit) {
  level.parameters.customer_orders_min = level.parameters.customer_orders_max = 1;
  start();
  const auto customer = seated_customer();
  serve(customer);
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
  const auto& leaving = actions[1].data<logic::GameActionCustomerWantsToLeave>();
  // The count already includes the order that was just served: 1 of 1, which is what ends the
  // visit.
  EXPECT_EQ(leaving.orders_served, 1);
  EXPECT_EQ(leaving.orders_planned, 1);
  EXPECT_EQ(leaving.lounge, lounge);
}

// Three planned orders take the three possible ways: the first is served at the kiosk and leads
// back to the lounge, the second is served at the lounge and starts another rest, and the third
// completes the plan and ends the visit.
TEST_F(OrdersControllerTest, AfterEachServedOrderTheCustomerRestsOrWalksBack) {
  level.parameters.customer_orders_min = level.parameters.customer_orders_max = 3;
  level.parameters.building_kind_weights = {{logic::building_food, 1}};
  start();
  answer_orders();
  const auto customer = seated_customer();
  EXPECT_TRUE(update(0.5f).empty()) << "still idle";
  EXPECT_EQ(kinds_of(update(0.5f)), (ActionKinds{logic::customer_generate_order}));
  EXPECT_EQ(ordered_at.back(), kiosk);
  // Moving the customer through the router makes the kiosk its current building, so the next
  // served order counts as served away from the lounge.
  router().leave_building(customer);
  router().visit_building(customer, kiosk);
  frame();

  serve(customer);  // away from the lounge: back to it
  EXPECT_EQ(walk_target(frame()), lounge);
  router().leave_building(customer);
  router().visit_building(customer, lounge);
  frame();

  serve(customer);  // at the lounge: another rest besides the one of the arrival
  EXPECT_TRUE(frame().empty());
  // Both rests, from the arrival and from the served order, run out within this one second. One
  // wish is granted per update, so the second comes out of update(0) without more time passing,
  // and the update after that finds no rest left.
  EXPECT_EQ(kinds_of(update(1)), (ActionKinds{logic::customer_generate_order}));
  EXPECT_EQ(kinds_of(update(0)), (ActionKinds{logic::customer_generate_order}));
  EXPECT_TRUE(update(1).empty());

  serve(customer);
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
}

// Served away from a lounge it never held, a customer has nowhere to walk
// back to: it leaves instead of following no building.
TEST_F(OrdersControllerTest, AServedCustomerWithoutALoungeLeaves) {
  // With three orders planned and one served, the plan cannot be what ends the visit; the missing
  // lounge is.
  level.parameters.customer_orders_min = level.parameters.customer_orders_max = 3;
  start();
  const auto customer = add_customer();
  frame();
  // The customer goes straight to the kiosk without welcome_customer(), so no lounge is assigned
  // to it.
  router().visit_building(customer, kiosk);
  frame();
  ASSERT_EQ(router().lounge_of(customer), nullptr);
  serve(customer);
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
  EXPECT_EQ(actions[1].data<logic::GameActionCustomerWantsToLeave>().lounge, nullptr);
}

// An order the generator cannot make at the lounge keeps the wish: after
// another idle time the customer wishes again, instead of never ordering.
TEST_F(OrdersControllerTest, AWishWithoutAnOrderIsTriedAgain) {
  level.parameters.building_kind_weights = {{logic::building_lounge, 1}};
  start();
  int asked = 0;
  game.set_order_callback([&](const std::shared_ptr<logic::Customer>&, const std::shared_ptr<logic::Building>&,
                              logic::CustomerOrder& order, int) {
    // The first request reports that nothing was made and leaves the order as it was; later ones
    // fill it.
    if (++asked == 1) return 0;
    order = order_for("sandwich");
    return 1;
  });
  const auto customer = seated_customer();
  EXPECT_TRUE(update(1).empty()) << "the generator made nothing";
  EXPECT_EQ(asked, 1);
  // The failed wish at 1 s starts a new idle second: nothing happens at 1.5 s, and the second
  // request follows at 2 s.
  EXPECT_TRUE(update(0.5f).empty()) << "a new idle time was drawn";
  EXPECT_EQ(kinds_of(update(0.5f)), (ActionKinds{logic::customer_generate_order}));
  EXPECT_EQ(asked, 2);
  EXPECT_GT(customer->order().unserved_count(), 0);
  EXPECT_TRUE(update(1).empty()) << "a granted wish is not asked again";
  EXPECT_EQ(asked, 2);
}

// Both rests are over after update(1), yet a single walk comes out, for the customer seated first.
// The second wish stays due and is granted by update(0), where no time passes.
TEST_F(OrdersControllerTest, OnlyOneWishIsGrantedPerUpdate) {
  start();
  const auto first = seated_customer();
  const auto second = seated_customer();
  const auto granted = update(1);
  ASSERT_EQ(walk_target(granted), pool);
  EXPECT_EQ(granted[0].data<logic::GameActionCustomerWantsToBuilding>().customer, first);
  const auto next = update(0);
  ASSERT_EQ(walk_target(next), pool);
  EXPECT_EQ(next[0].data<logic::GameActionCustomerWantsToBuilding>().customer, second);
}

// With one place in the pool, a customer still on its way there already uses it up. The refused
// wish costs the second customer a further idle second, even though the place is given back before
// that second is over.
TEST_F(OrdersControllerTest, AFullPoolMakesTheCustomerWaitAnotherIdleTime) {
  level.parameters.building_customer_capacity = {{"pool", 1}};
  start();
  const auto swimmer = seated_customer();
  EXPECT_EQ(walk_target(update(1)), pool);
  const auto waiting = seated_customer();
  EXPECT_TRUE(update(1).empty()) << "the pool's one place is taken by a follower";
  swimmer->leave();
  frame();
  EXPECT_TRUE(update(0.5f).empty()) << "a new idle time was drawn";
  const auto granted = update(0.5f);
  ASSERT_EQ(walk_target(granted), pool);
  EXPECT_EQ(granted[0].data<logic::GameActionCustomerWantsToBuilding>().customer, waiting);
}

// A missing capacity entry counts as no room, not as unlimited room. The second update shows that
// the repeated wish is refused as well.
TEST_F(OrdersControllerTest, ABuildingWithoutACapacityEntryIsNeverChosen) {
  level.parameters.building_customer_capacity.clear();
  start();
  seated_customer();
  EXPECT_TRUE(update(1).empty());
  EXPECT_TRUE(update(1).empty());
}

// The rule against repeating the last kind gives way when no other kind can be chosen; otherwise
// this customer would never get a second wish.
TEST_F(OrdersControllerTest, TheOnlyKindIsChosenAgainAndAgain) {
  start();
  const auto customer = seated_customer();
  EXPECT_EQ(walk_target(update(1)), pool);
  router().leave_building(customer);
  router().visit_building(customer, pool);
  router().leave_building(customer);
  router().visit_building(customer, lounge);
  frame();
  EXPECT_EQ(walk_target(update(1)), pool);
}

// Weights 3 and 1 give the kiosk three quarters of the wishes, about 300 of 400, with 20 either
// way allowed. Each wish comes from a new customer, because one customer avoids its last kind and
// would pull the share towards a half.
TEST_F(OrdersControllerTest, WishesFollowTheKindWeightsAndOrderOnTheSpot) {
  level.parameters.building_kind_weights = {
      {logic::building_food, 3}, {logic::building_toy, 1}, {logic::building_bathing, 0}};
  start();
  answer_orders();
  constexpr int wishes = 400;
  for (int i = 0; i < wishes; ++i) {
    const auto customer = add_customer();
    frame();
    // The visit is queued directly instead of through the router, so 400 customers can arrive at
    // the same lounge one after another.
    game.add_action(logic::make_game_action_customer_visit_building(customer, lounge));
    frame();
    EXPECT_EQ(kinds_of(update(1)), (ActionKinds{logic::customer_generate_order}));
  }
  ASSERT_EQ(ordered_at.size(), size_t(wishes));
  int at_kiosk = 0;
  for (const auto& building : ordered_at) {
    EXPECT_TRUE(building == kiosk || building == shop) << "a kind of weight 0 is never chosen";
    at_kiosk += building == kiosk;
  }
  EXPECT_NEAR(at_kiosk / double(wishes), 0.75, 0.05);
}

// With two equal weights and no memory, six choices would alternate by chance once in 32 runs, so
// the alternation shows that the last kind is remembered.
TEST_F(OrdersControllerTest, TheLastKindIsAvoidedWhileAnotherIsPossible) {
  level.parameters.building_kind_weights = {{logic::building_food, 1}, {logic::building_toy, 1}};
  start();
  answer_orders();
  const auto customer = seated_customer();
  for (int i = 0; i < 6; ++i) {
    update(1);
    // A new arrival at the lounge starts the rest that the next round's update(1) uses up.
    game.add_action(logic::make_game_action_customer_visit_building(customer, lounge));
    frame();
  }
  ASSERT_EQ(ordered_at.size(), 6u);
  for (size_t i = 1; i < ordered_at.size(); ++i) EXPECT_NE(ordered_at[i], ordered_at[i - 1]) << i;
}

// The first customer takes the lounge added first, which leaves other_lounge to the second. A
// controller that simply took the first building of the kind would record lounge twice and fail
// here.
TEST_F(OrdersControllerTest, ALoungeWishOrdersAtTheCustomersOwnLounge) {
  level.parameters.building_kind_weights = {{logic::building_lounge, 1}};
  start();
  answer_orders();
  seated_customer();
  const auto customer = seated_customer();
  update(1);
  update(0);
  ASSERT_EQ(ordered_at.size(), 2u);
  EXPECT_EQ(ordered_at[1], router().lounge_of(customer));
  EXPECT_EQ(ordered_at[1], other_lounge);
}

// No update runs in this test, so the request comes from the arrival itself and not from a rest
// that ran out.
TEST_F(OrdersControllerTest, ArrivingAtAShopAsksForAnOrderThere) {
  start();
  answer_orders();
  const auto customer = add_customer();
  frame();
  router().visit_building(customer, kiosk);
  frame();
  router().leave_building(customer);
  router().visit_building(customer, pool);
  frame();
  EXPECT_EQ(ordered_at, (std::vector<std::shared_ptr<logic::Building>>{kiosk})) << "the pool has no items";
}

// The item's name is matched with what a building sells: swings stocks an item called
// "playground", while its own name differs.
TEST_F(OrdersControllerTest, APlaygroundTicketSendsTheCustomerToThePlayground) {
  start();
  const auto customer = add_customer(logic::customer_girl);
  frame();
  game.add_action(logic::make_game_action_customer_took_item(customer, nullptr, make_item("playground")));
  frame();
  EXPECT_EQ(walk_target(frame()), swings);
}

// No building stocks "aquapark", and the controller must then queue nothing at all, not even a
// walk without a target.
TEST_F(OrdersControllerTest, ATicketNoBuildingSellsSendsTheCustomerNowhere) {
  start();
  const auto customer = add_customer(logic::customer_girl);
  frame();
  game.add_action(logic::make_game_action_customer_took_item(customer, nullptr, make_item("aquapark")));
  frame();
  EXPECT_TRUE(frame().empty());
}

}  // namespace
