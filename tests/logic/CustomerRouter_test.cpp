/*
 * Tests how customers are led through a level: from the waiting line to a lounge, then as
 * followers on their way to a building and as visitors once they are there. A test calls the
 * router directly or queues a game action, and runs frame() so that queued actions are worked off.
 * It then compares the actions that the frame returned with the router's own answers. Direct calls
 * change the router at once; queued actions count only after a frame.
 */
#include "logic/CustomerRouter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "customers_fixture.hpp"
#include "logic/Buildings.hpp"
#include "logic/OrdersController.hpp"

namespace {

using namespace customers_test;

using Customers = std::vector<std::shared_ptr<logic::Customer>>;
using Lounges = std::vector<std::shared_ptr<logic::Building>>;

// Walks through all customer kinds by number, so a new kind is checked against these rules without
// a change to the loop.
TEST(CustomerBuildingCompatibility, FixedTable) {
  using R = logic::CustomerRouter;
  for (logic::CustomerKind customer = logic::customer_muscularman; customer < logic::customer_kind_count;
       customer = logic::CustomerKind(customer + 1)) {
    // Playground and rolling exclude each other: children use the first, everyone else the second.
    const bool child = customer == logic::customer_girl || customer == logic::customer_boy;
    EXPECT_EQ(R::can_use_building(customer, logic::building_playground), child) << customer;
    EXPECT_EQ(R::can_use_building(customer, logic::building_rolling), !child) << customer;
    EXPECT_FALSE(R::can_use_building(customer, logic::building_food_influence));
    EXPECT_FALSE(R::can_use_building(customer, logic::building_robot));
    EXPECT_TRUE(R::can_use_building(customer, logic::building_tower));
    EXPECT_TRUE(R::can_use_building(customer, logic::building_lounge));
  }
  for (logic::CustomerKind barred : {logic::customer_afroteen, logic::customer_woman, logic::customer_sportsman,
                                     logic::customer_indus})
    EXPECT_FALSE(R::can_use_building(barred, logic::building_aquapark)) << barred;
  EXPECT_TRUE(R::can_use_building(logic::customer_macho, logic::building_aquapark));
  // The table must have an entry for each pair, 11 customer kinds by 10 building kinds; a new kind
  // on either side changes this size.
  EXPECT_EQ(R::customer_building_compatibility().size(), 11u * 10u);
}

class CustomerRouterTest : public LevelTest {
 protected:
  // The buildings are placed before the level starts. The tests rely on two lounges, handed out in
  // this order, and on a single cloakroom that one customer can occupy.
  void SetUp() override {
    LevelTest::SetUp();
    first_lounge = add_building(logic::building_lounge, "lounge");
    second_lounge = add_building(logic::building_lounge, "lounge");
    cloakroom = add_building(logic::building_cloakroom, "cloakroom");
    kiosk = add_building(logic::building_food, "kiosk", {"sandwich"});
    start();
  }

  logic::CustomerRouter& router() { return game.customer_router(); }

  Customers line() {
    // The router writes into the caller's array, at most eight customers here, and returns how
    // many it wrote. The vector is then cut to that number.
    Customers customers(8);
    customers.resize(router().waiting_line(customers.data(), 8));
    return customers;
  }

  // A customer that has walked to the building and reached it.
  std::shared_ptr<logic::Customer> visitor_of(const std::shared_ptr<logic::Building>& building) {
    auto customer = add_customer();
    frame();
    router().visit_building(customer, building);
    // This frame takes away the visit's own action, so that a test sees only the actions it causes
    // later.
    frame();
    return customer;
  }

  std::shared_ptr<logic::Building> first_lounge, second_lounge, cloakroom, kiosk;
};

TEST_F(CustomerRouterTest, CustomersOutsideAGameUseNothing) {
  // A null customer gives false instead of an error.
  EXPECT_FALSE(logic::CustomerRouter::can_customer_use_building(nullptr, logic::building_lounge));
  auto outside = std::make_shared<logic::Customer>(logic::customer_girl);
  // The table lets a girl use a lounge, so the refusal can only come from her not being in the
  // game. Adding her is enough to change the answer, without a frame.
  EXPECT_FALSE(logic::CustomerRouter::can_customer_use_building(outside, logic::building_lounge));
  game.add_object(outside);
  EXPECT_TRUE(logic::CustomerRouter::can_customer_use_building(outside, logic::building_lounge));
  EXPECT_TRUE(logic::CustomerRouter::can_customer_use_building(outside, logic::building_playground));
}

TEST_F(CustomerRouterTest, SeatsTheLineAndSendsTheFirstToTheCloakroom) {
  const auto a = add_customer(), b = add_customer(), c = add_customer();
  frame();
  EXPECT_EQ(line(), (Customers{a, b, c}));
  EXPECT_TRUE(router().has_free_lounge());

  router().welcome_customer(a);
  // The seat, the lounge's state and the shorter line are visible right after the call, before a
  // frame has run.
  EXPECT_EQ(router().occupant_of(first_lounge), a);
  EXPECT_EQ(router().lounge_of(a), first_lounge);
  // The first customer holds the lounge but is sent on to the cloakroom, so the lounge is not
  // ready. The second one stays seated, and that lounge is.
  EXPECT_FALSE(first_lounge->is_ready());
  EXPECT_EQ(line(), (Customers{b, c}));
  auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_start_operate, logic::customer_wants_to_building}));
  EXPECT_EQ(actions[1].data<logic::GameActionCustomerWantsToBuilding>().building, cloakroom);
  // The customer counts as a follower only now, after the frame has handled the wish.
  EXPECT_EQ(router().followers_count(cloakroom), 1);
  EXPECT_EQ(router().followers_of_kind_count(logic::building_cloakroom), 1);

  // The cloakroom is taken: b is seated and stays there.
  router().welcome_customer(b);
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_start_operate}));
  EXPECT_EQ(router().occupant_of(second_lounge), b);
  EXPECT_TRUE(second_lounge->is_ready());
  EXPECT_FALSE(router().has_free_lounge());
  Lounges free, unavailable;
  router().free_lounges(free);
  router().unavailable_lounges(unavailable);
  EXPECT_TRUE(free.empty());
  // A lounge is unavailable as soon as somebody holds it, even the second one, which is ready.
  EXPECT_EQ(unavailable, (Lounges{first_lounge, second_lounge}));

  // No lounge left: c still starts and leaves the line, holding nothing.
  router().welcome_customer(c);
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_start_operate}));
  EXPECT_TRUE(line().empty());
  EXPECT_EQ(router().lounge_of(c), nullptr);
}

TEST_F(CustomerRouterTest, DisappearedCustomersLeaveTheLine) {
  const auto a = add_customer(), b = add_customer();
  frame();
  // The action is only queued here. The line changes when the next frame handles it.
  game.add_action(logic::make_game_action_customer_disappeared(a));
  frame();
  EXPECT_EQ(line(), (Customers{b}));
}

TEST_F(CustomerRouterTest, FollowersBecomeVisitorsAndLeaveAgain) {
  const auto a = add_customer();
  frame();
  game.add_action(logic::make_game_action_customer_wants_to_building(a, kiosk));
  frame();
  EXPECT_EQ(router().followers_count(kiosk), 1);

  router().visit_building(a, kiosk);
  // Arriving ends the following: the customer moves from one count to the other within the call.
  EXPECT_EQ(router().followers_count(kiosk), 0);
  EXPECT_EQ(router().visitors_count(kiosk), 1);
  EXPECT_EQ(router().visitors_of_kind_count(logic::building_food), 1);
  EXPECT_EQ(router().visited_building(a), kiosk);
  auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_visit_building}));
  EXPECT_EQ(actions[0].data<logic::GameActionCustomerVisitBuilding>().building, kiosk);

  router().leave_building(a);
  actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_left_building}));
  // The action still names the building, although the router no longer knows of a visit by then.
  EXPECT_EQ(actions[0].data<logic::GameActionCustomerLeftBuilding>().building, kiosk);
  EXPECT_EQ(router().visited_building(a), nullptr);
  router().leave_building(a);
  EXPECT_TRUE(frame().empty()) << "a customer that visits nothing leaves nothing";
}

// A walk queued to no building (the lounge of a customer that holds none)
// is nobody's follower instead of a crash.
TEST_F(CustomerRouterTest, AWishForNoBuildingIsIgnored) {
  const auto a = add_customer();
  frame();
  game.add_action(logic::make_game_action_customer_wants_to_building(a, nullptr));
  frame();
  EXPECT_EQ(router().followers_of_kind_count(logic::building_lounge), 0);
  EXPECT_EQ(router().followed_building(a), nullptr);
}

TEST_F(CustomerRouterTest, AddingACustomerTwiceRaises) {
  const auto a = visitor_of(kiosk);
  try {
    // The customer is a visitor already, and the direct call throws at once.
    router().visit_building(a, kiosk);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to add an existent customer to the building visitors");
  }
  // Queued twice, the wish fails only while the frame handles the batch: the first one makes the
  // customer a follower, the second finds it there.
  game.add_action(logic::make_game_action_customer_wants_to_building(a, cloakroom));
  game.add_action(logic::make_game_action_customer_wants_to_building(a, cloakroom));
  try {
    frame();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to add an existent customer to the building followers");
  }
}

TEST_F(CustomerRouterTest, ALeavingCustomerKeepsItsLoungeUntilTheNextUpdate) {
  const auto a = add_customer();
  frame();
  router().welcome_customer(a);
  frame();
  router().visit_building(a, cloakroom);
  frame();
  // Leaving goes through the actions of the next frame. That frame ends the visit to the
  // cloakroom, but the lounge is given up only by the router's update after it.
  a->leave();
  const auto actions = frame();
  // The wish to leave is the last action of the frame and carries both places, the building
  // visited and the lounge held.
  const auto& leaving = actions.back().data<logic::GameActionCustomerWantsToLeave>();
  EXPECT_EQ(leaving.building, cloakroom);
  EXPECT_EQ(leaving.lounge, first_lounge);
  EXPECT_EQ(router().visitors_count(cloakroom), 0);
  EXPECT_EQ(router().lounge_of(a), first_lounge) << "later readers of the batch still find it";
  router().update(0.1f);
  EXPECT_EQ(router().lounge_of(a), nullptr);
  EXPECT_EQ(router().occupant_of(first_lounge), nullptr);
}

TEST_F(CustomerRouterTest, GoodsServeWhenTakenActivitiesDoNot) {
  const auto a = add_customer();
  frame();
  game.add_action(logic::make_game_action_customer_took_item(a, kiosk, make_item("rubber-ring")));
  frame();
  // The first frame handles the taken item, and a served action would show in the one after it.
  // Nothing comes, so the rubber ring does not serve.
  EXPECT_TRUE(frame().empty());
  game.add_action(logic::make_game_action_customer_took_item(a, kiosk, make_item("sandwich")));
  // Two frames are needed again: this one handles the sandwich, the next returns the action that
  // follows from it.
  frame();
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_served}));
  const auto& served = actions[0].data<logic::GameActionCustomerServed>();
  EXPECT_EQ(served.customer, a);
  // Taking goods reports the customer as served without finishing an order, so the number of
  // orders served is still 0.
  EXPECT_EQ(served.orders_served, 0);
  EXPECT_EQ(served.orders_planned, game.orders_controller().planned_orders(a));
}

TEST_F(CustomerRouterTest, CountsAndListsVisitorsWithOrders) {
  // A building that was never added to the game has no visitors; asking about it is no error.
  EXPECT_EQ(router().visitors_count(std::make_shared<logic::Building>(logic::building_toy, "unknown", 0)), 0);
  const auto eating = visitor_of(kiosk);
  const auto dressing = visitor_of(cloakroom);
  const auto idle = visitor_of(kiosk);
  eating->set_order(order_for("sandwich"));
  dressing->set_order(order_for("umbrella-open"));
  frame();
  Customers with_orders;
  router().visitors_with_orders(with_orders);
  // The customer in the cloakroom arrived later but is listed first. The idle one has no order and
  // is left out here, though it still counts as a visitor of the kiosk.
  EXPECT_EQ(with_orders, (Customers{dressing, eating})) << "by building kind, cloakrooms first";
  EXPECT_EQ(router().visitors_count(kiosk), 2);
}

// The counts per kind and each customer's visited building are kept as the
// visitors and followers change; they must stay what a search of the
// buildings gives: the counts summed over the buildings of each kind, the
// visited building the first (in the order of identities) that the customer
// reached and did not leave.
TEST_F(CustomerRouterTest, KeptCountsAndVisitedBuildingsMatchASearch) {
  Customers customers;
  for (int i = 0; i < 6; ++i) customers.push_back(add_customer());
  frame();
  using BuildingSet = std::set<std::shared_ptr<logic::Building>, logic::ObjIdentityLess>;
  // These two maps are the model that the router is compared with. The sets are sorted by
  // identity, so the first element of a visit set is the building the router must name.
  std::map<std::shared_ptr<logic::Customer>, BuildingSet> visits, follows;
  const Lounges buildings(game.buildings().begin(), game.buildings().end());
  // The start value is fixed, so a failing run repeats exactly and the step printed with it can be
  // reached again.
  std::uint32_t seed = 12;
  const auto next = [&seed] {
    // The product wraps around at 32 bits, which is well defined for unsigned numbers. The lowest
    // bits of such a sequence repeat quickly, so bits 8 to 23 are used.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFFu;
  };
  for (int step = 0; step < 600; ++step) {
    const auto& customer = customers[next() % 6];
    const auto& building = buildings[next() % buildings.size()];
    // Of the eight numbers one leaves the buildings, one leaves altogether, two wish for a
    // building and the remaining four visit one.
    switch (next() % 8) {
      case 0:
        router().leave_building(customer);
        // The whole set is cleared: one call ends the visits to all buildings, not just the first.
        // What the customer follows stays.
        visits[customer].clear();
        break;
      case 1:
        // Leaving ends visits and follows alike, once the frame below has handled it. The customer
        // stays in the list and may be drawn again.
        customer->leave();
        visits[customer].clear();
        follows[customer].clear();
        break;
      case 2:
      case 3:
        // A second wish for the same building would throw, so the action is queued only when the
        // model did not have the pair yet.
        if (follows[customer].insert(building).second)
          game.add_action(logic::make_game_action_customer_wants_to_building(customer, building));
        break;
      default:
        // A repeated visit would throw as well, so the step does nothing then.
        if (!visits[customer].insert(building).second) break;
        router().visit_building(customer, building);
        // Arriving anywhere drops every building that the customer was following, not only the one
        // reached.
        follows[customer].clear();
        break;
    }
    // Queued wishes and departures must be handled before the comparison, since the model has them
    // already.
    frame();
    for (logic::BuildingKind kind = logic::building_cloakroom; kind < logic::building_kind_count;
         kind = logic::BuildingKind(kind + 1)) {
      int visitors = 0, followers = 0, count = 0;
      for (const auto& each : buildings) {
        if (each->kind() != kind) continue;
        visitors += router().visitors_count(each);
        followers += router().followers_count(each);
        ++count;
      }
      // The kept count per kind must equal the sum over the single buildings. The asserts stop at
      // the first step that differs, before later steps blur the cause.
      ASSERT_EQ(router().visitors_of_kind_count(kind), visitors) << step;
      ASSERT_EQ(router().followers_of_kind_count(kind), followers) << step;
      ASSERT_EQ(game.buildings().count_of_kind(kind), count);
    }
    for (const auto& each : customers) {
      const BuildingSet& visited = visits[each];
      ASSERT_EQ(router().visited_building(each), visited.empty() ? nullptr : *visited.begin()) << step;
    }
    for (const auto& each : buildings) {
      int followers = 0;
      // Each customer adds 0 or 1, as a set holds a building at most once.
      for (const auto& [customer, followed] : follows) followers += static_cast<int>(followed.count(each));
      ASSERT_EQ(router().followers_count(each), followers) << step;
    }
  }
}

TEST_F(CustomerRouterTest, TheEndOfASpecialActionServes) {
  const auto a = add_customer();
  frame();
  // Both calls work at once, without a frame. Only the end of the action queues something: the
  // single served action that the frame returns.
  router().begin_special_action(a);
  EXPECT_TRUE(router().in_special_action(a));
  router().finish_special_action(a);
  EXPECT_FALSE(router().in_special_action(a));
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_served}));
}

}  // namespace
