// Whether waiting customers' orders are ready to be served from what the
// seller carries, and whether a waiting customer may be seated now, in a
// real game.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop_listener_fixture.hpp"
#include "gui/controllers/CustomerOrderMatchingController.hpp"
#include "gui/controllers/CustomersSelectionController.hpp"
#include "logic/CustomerRouter.hpp"

namespace {

namespace logic = corva::tidewell::logic;
using corva::tidewell::gui::CustomerOrderMatchingController;
using corva::tidewell::gui::CustomersSelectionController;

// Keeps the controller's last word on each customer, by serial. A customer missing from the map
// was never told anything, which the tests hold apart from being told "not ready".
class CustomerOrderMatchingTest : public listener_test::DesktopListenerTest {
 protected:
  CustomerOrderMatchingTest() {
    matching->set_matched_callback([this](const std::shared_ptr<logic::Customer>& customer, bool ready) {
      told[customer->serial()] = ready;
    });
    listen(matching);
  }

  // A customer at the food stand waiting for the item.
  std::shared_ptr<logic::Customer> waiting_for(const std::string& name, const std::string& id = {}) {
    const auto customer = add_customer();
    // Written in place, without the announcement that set_order makes. The tests dispatch after
    // this so that the controller learns of the waiting customer.
    customer->order() = customers_test::order_for(name, id);
    game.customer_router().visit_building(customer, stand);
    return customer;
  }

  // Whether the customer was told ready, or "untold".
  std::string flag_of(const std::shared_ptr<logic::Customer>& customer) const {
    const auto found = told.find(customer->serial());
    return found == told.end() ? "untold" : found->second ? "ready" : "not ready";
  }

  // Puts the item straight into the seller's hands with no action delivered, so the controller
  // finds it by looking at the carried items in its next update. The item is returned so that a
  // test can remove the same one again.
  std::shared_ptr<logic::Item> carry(const std::string& name, const std::string& id = {}) {
    auto item = customers_test::make_item(name);
    item->set_id(id);
    game.seller()->items().add(item);
    return item;
  }

  // Added while the fixture is built, so the stand is in place before any test starts the level.
  std::shared_ptr<logic::Building> stand = add_building(logic::building_food, "water-cart", {"juice", "sandwich"});
  std::shared_ptr<CustomerOrderMatchingController> matching = std::make_shared<CustomerOrderMatchingController>(game);
  std::map<std::uint64_t, bool> told;
};

// Flags are told on a change and not on every frame, in both directions: picking up the juice
// makes that customer ready, dropping it takes this back, and the sandwich customer stays not
// ready throughout.
TEST_F(CustomerOrderMatchingTest, FollowsWhatTheSellerCarries) {
  start_level();
  const auto juice = waiting_for("juice");
  const auto sandwich = waiting_for("sandwich");
  dispatch();
  matching->update(0.02f);
  EXPECT_EQ(flag_of(juice), "not ready");
  EXPECT_EQ(flag_of(sandwich), "not ready");

  // Nothing changed: nothing is told.
  told.clear();
  matching->update(0.02f);
  EXPECT_EQ(flag_of(juice), "untold");

  const auto carried = carry("juice");
  matching->update(0.02f);
  EXPECT_EQ(flag_of(juice), "ready");
  EXPECT_EQ(flag_of(sandwich), "not ready");

  game.seller()->items().remove(carried);
  matching->update(0.02f);
  EXPECT_EQ(flag_of(juice), "not ready");
}

TEST_F(CustomerOrderMatchingTest, ANewOrderIsToldAtOnce) {
  start_level();
  carry("sandwich");
  // Lets the controller take in the carried sandwich before there is any customer. After the new
  // order comes a dispatch but no further update, so the flag has to come from handling the
  // announcement itself.
  matching->update(0.02f);
  const auto customer = waiting_for("juice");
  dispatch();
  // The game announces the order it sets.
  customer->set_order(customers_test::order_for("sandwich"));
  dispatch();
  EXPECT_EQ(flag_of(customer), "ready");
}

// A tagged order is ready when the seller carries an item of its name and an
// item of its id, one item or two.
TEST_F(CustomerOrderMatchingTest, ATaggedOrderWantsItsNameAndItsIdAmongTheCarriedItems) {
  struct Carried {
    std::string name;
    std::string id;
  };
  struct Case {
    std::vector<Carried> carried;
    const char* expected;
  };
  // The customer wants the name "souvenir" and the id "souvenir_02". In the fourth row the first
  // item gives the name and the second the id, which is enough together; in the last row the id is
  // there but both items are toys, so the name is lacking.
  const Case cases[] = {
      {{{"souvenir", "souvenir_02"}}, "ready"},
      {{{"souvenir", "souvenir_01"}}, "not ready"},
      {{{"toy", "souvenir_02"}}, "not ready"},
      {{{"souvenir", "souvenir_01"}, {"toy", "souvenir_02"}}, "ready"},
      {{{"toy", "souvenir_02"}, {"souvenir", ""}}, "ready"},
      {{{"toy", "souvenir_02"}, {"toy", "souvenir_01"}}, "not ready"},
  };
  start_level();
  const auto customer = waiting_for("souvenir", "souvenir_02");
  dispatch();
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<logic::Item>> items;
    for (const Carried& item : c.carried) items.push_back(carry(item.name, item.id));
    matching->update(0.02f);
    // The map isn't cleared between rows and holds the last word told. A row with the same outcome
    // as the one before needs no new call, as with the second and third.
    EXPECT_EQ(flag_of(customer), c.expected) << c.carried.size() << " items, first " << c.carried[0].name;
    // Empties the seller's hands without an update, so the controller goes straight from one row's
    // items to the next.
    for (const auto& item : items) game.seller()->items().remove(item);
  }
}

TEST_F(CustomerOrderMatchingTest, ServedOrdersAreLeftAlone) {
  start_level();
  const auto customer = waiting_for("juice");
  // Marked served before the dispatch, so the controller meets an order with nothing left to
  // bring. The carried juice would match it otherwise, yet no flag may be told at all.
  customer->order().begin()->set_served();
  dispatch();
  carry("juice");
  matching->update(0.02f);
  EXPECT_EQ(flag_of(customer), "untold");
}

// Gathers the controller's reports on whether a waiting customer may be seated. It needs a free
// cloakroom and a free lounge at the same moment.
class CustomersSelectionTest : public listener_test::DesktopListenerTest {
 protected:
  CustomersSelectionTest() {
    selection->set_selectable_callback([this](bool value) { reports.push_back(value); });
    listen(selection);
  }

  // The value of the next report after a frame of dt seconds, or none.
  std::vector<bool> tick(float dt = 0.2f) {
    // Drops the earlier reports first, so the result belongs to this frame alone. The default step
    // is as long as the reporting interval and therefore brings one report.
    reports.clear();
    selection->update(dt);
    return reports;
  }

  void head_for_cloakroom(const std::shared_ptr<logic::Customer>& customer,
                          const std::shared_ptr<logic::Building>& cloakroom) {
    // Announces where the customer is going without moving them; a cloakroom counts as taken from
    // this moment on.
    deliver(logic::make_game_action_customer_wants_to_building(customer, cloakroom));
  }

  // The tests count on these numbers: two customers fill the cloakrooms, and one fills the single
  // lounge.
  std::shared_ptr<logic::Building> first = add_building(logic::building_cloakroom, "changing-booth");
  std::shared_ptr<logic::Building> second = add_building(logic::building_cloakroom, "changing-cabana");
  std::shared_ptr<logic::Building> lounge = add_building(logic::building_lounge, "towel-mat");
  std::shared_ptr<CustomersSelectionController> selection = std::make_shared<CustomersSelectionController>(game);
  std::vector<bool> reports;
};

TEST_F(CustomersSelectionTest, ReportsEveryFifthOfASecond) {
  start_level();
  int reported = 0;
  // Twenty frames of 0.05 make one second, and at a report every 0.2 that gives five. Shorter
  // frames have to add up, since none of them reaches the interval alone.
  for (int frame = 0; frame < 20; ++frame) reported += static_cast<int>(tick(0.05f).size());
  EXPECT_EQ(reported, 5);
  EXPECT_EQ(tick(), std::vector<bool>{true});
  EXPECT_EQ(tick(), std::vector<bool>{true});
}

// One customer inside the first cloakroom and one on the way to the second leave none free. When
// the visitor leaves, the first is free again although the follower is still heading for the
// other, so the answer turns back to true.
TEST_F(CustomersSelectionTest, TakenCloakroomsStopTheSelection) {
  start_level();
  const auto visitor = add_customer();
  const auto follower = add_customer();
  dispatch();
  head_for_cloakroom(visitor, first);
  game.customer_router().visit_building(visitor, first);
  head_for_cloakroom(follower, second);
  EXPECT_EQ(tick(), std::vector<bool>{false});

  game.customer_router().leave_building(visitor);
  dispatch();
  EXPECT_EQ(tick(), std::vector<bool>{true});
}

// More customers heading for the cloakrooms than there are cloakrooms used
// to read as a free cloakroom.
TEST_F(CustomersSelectionTest, AnOverfullQueueCountsAsTaken) {
  start_level();
  // Three customers head for two cloakrooms, the first being named twice. Two minus three must
  // read as none free, not as some number other than zero.
  for (const auto& cloakroom : {first, second, first}) head_for_cloakroom(add_customer(), cloakroom);
  EXPECT_EQ(tick(), std::vector<bool>{false});
}

TEST_F(CustomersSelectionTest, NoFreeLoungeStopsTheSelection) {
  start_level();
  const auto seated = add_customer();
  dispatch();
  // The welcome alone claims the only lounge; the customer has not gone to any building. Both
  // cloakrooms are still free, so the false can come only from the lounge.
  game.customer_router().welcome_customer(seated);
  EXPECT_EQ(tick(), std::vector<bool>{false});
}

}  // namespace
