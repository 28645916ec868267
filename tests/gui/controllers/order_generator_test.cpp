// What customers of a real game order: the umbrella rules at lounges, the
// turn at other buildings, the end of the game and an offer with nothing
// left to choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop_listener_fixture.hpp"
#include "gui/controllers/OrderGenerator.hpp"
#include "logic/CustomerRouter.hpp"
#include "session/sample_session.hpp"

namespace {

namespace logic = corva::tidewell::logic;
using corva::tidewell::gui::OrderGenerator;
using Names = std::set<std::string>;

// Runs the generator as a listener of a real game. It follows arrivals, taken items and departures
// through dispatched actions, so a test has to start the level and let the customer arrive before
// asking for orders.
class OrderGeneratorTest : public listener_test::DesktopListenerTest {
 protected:
  OrderGeneratorTest() {
    // Equal bounds fix the plan at five orders, which keeps the customer away from the special
    // case of the last order unless a test lowers them.
    level.parameters.customer_orders_min = 5;
    level.parameters.customer_orders_max = 5;
    listen(generator);
  }

  // The customer appears, so the game plans its orders.
  std::shared_ptr<logic::Customer> arrive() {
    const auto customer = add_customer();
    dispatch();
    return customer;
  }

  // The item the order's first request names, or "none" when nothing was made.
  std::string order_at(const std::shared_ptr<logic::Building>& building,
                       const std::shared_ptr<logic::Customer>& customer) {
    // Starts from an empty order each time and looks at the request only when exactly one was
    // made, so "none" never touches a missing request.
    logic::CustomerOrder order;
    if (generator->generate_orders(customer, building, order) != 1) return "none";
    return order.first_request()->requirement().first_tag();
  }

  // Collects what can be drawn over forty tries. With two equally likely items the chance of
  // missing one is 2 × 0.5^40, about two in a trillion. Asking must not change the umbrella's
  // state, or the set would mix the choices of both states; only the actions the tests deliver do
  // that.
  Names orders_at(const std::shared_ptr<logic::Building>& lounge, const std::shared_ptr<logic::Customer>& customer) {
    Names names;
    for (int i = 0; i < 40; ++i) names.insert(order_at(lounge, customer));
    return names;
  }

  // The customer holds the lounge and rests at it, as after the cloakroom.
  void seat(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& lounge) {
    // The welcome comes first and the visit second, then one dispatch lets the generator hear of
    // both.
    game.customer_router().welcome_customer(customer);
    game.customer_router().visit_building(customer, lounge);
    dispatch();
  }

  // Announces the taking without moving any item: the building's offer stays as it was, and what
  // changes is the generator's picture of the customer's umbrella.
  void take(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& building,
            const std::string& item) {
    deliver(logic::make_game_action_customer_took_item(customer, building, customers_test::make_item(item)));
  }

  // Has to stay above the generator, whose initializer uses sample.session: members are built in
  // the order of their declaration.
  session_test::SampleSession sample;
  std::shared_ptr<OrderGenerator> generator = std::make_shared<OrderGenerator>(game, sample.session);
};

// The umbrella starts closed, so "umbrella-close" is withheld and opening is on offer. Each taking
// swaps the two, while cream is open to choice throughout. Wanting to leave puts an open umbrella
// back to closed, which is why opening is offered again at the end.
TEST_F(OrderGeneratorTest, ALoungeNeverAsksForTheUmbrellaAsItIs) {
  const auto lounge = add_building(logic::building_lounge, "towel-mat", {"cream", "umbrella-open", "umbrella-close"});
  start_level();
  const auto customer = arrive();
  seat(customer, lounge);
  EXPECT_EQ(orders_at(lounge, customer), (Names{"cream", "umbrella-open"}));
  take(customer, lounge, "umbrella-open");
  EXPECT_EQ(orders_at(lounge, customer), (Names{"cream", "umbrella-close"}));
  take(customer, lounge, "umbrella-close");
  EXPECT_EQ(orders_at(lounge, customer), (Names{"cream", "umbrella-open"}));
  take(customer, lounge, "umbrella-open");
  deliver(logic::make_game_action_customer_wants_to_leave(customer, lounge, lounge, 3, 5));
  EXPECT_EQ(orders_at(lounge, customer), (Names{"cream", "umbrella-open"}));
}

TEST_F(OrderGeneratorTest, TheLastOrderDoesNotOpenTheUmbrella) {
  // With a plan of one order the first is also the last. Opening is then left out because no later
  // order could close the umbrella, and closing is out because it isn't open, so cream remains.
  level.parameters.customer_orders_min = 1;
  level.parameters.customer_orders_max = 1;
  const auto lounge = add_building(logic::building_lounge, "towel-mat", {"cream", "umbrella-open", "umbrella-close"});
  start_level();
  EXPECT_EQ(orders_at(lounge, arrive()), (Names{"cream"}));
}

// Both carts bear the same name and share one turn. If the first order is juice, index 1, the
// other cart gives sandwich, this one mineral_water, the other juice again, and so on; six steps
// go round the offer of three twice.
TEST_F(OrderGeneratorTest, OtherBuildingsTakeTheirOfferInTurnByName) {
  const auto cart = add_building(logic::building_food, "water-cart", {"mineral_water", "juice", "sandwich"});
  const auto other_cart = add_building(logic::building_food, "water-cart", {"mineral_water", "juice", "sandwich"});
  start_level();
  const auto customer = arrive();
  const std::vector<std::string> offer = {"mineral_water", "juice", "sandwich"};
  const std::string first = order_at(cart, customer);
  std::size_t index = std::find(offer.begin(), offer.end(), first) - offer.begin();
  // A name outside the offer, "none" included, leaves the index at 3 and stops the test here,
  // before the remainder below could turn it into a valid place.
  ASSERT_LT(index, offer.size());
  for (int i = 0; i < 6; ++i) {
    index = (index + 1) % offer.size();
    EXPECT_EQ(order_at(i % 2 ? cart : other_cart, customer), offer[index]) << "order " << i;
  }
}

TEST_F(OrderGeneratorTest, TheRequestCarriesTheItemsIdAndReplacesTheOrder) {
  const auto stand = add_building(logic::building_souvenir, "shell-stand");
  const auto shell = customers_test::make_item("souvenir");
  shell->set_id("souvenir_03");
  stand->items().add(shell);
  start_level();
  // The order comes in already holding juice. One unserved request afterwards, and a souvenir at
  // that, shows that the old content was replaced and not added to.
  logic::CustomerOrder order = customers_test::order_for("juice");
  ASSERT_EQ(generator->generate_orders(arrive(), stand, order), 1);
  EXPECT_EQ(order.kind(), 3);
  EXPECT_EQ(order.unserved_count(), 1);
  EXPECT_EQ(order.first_request()->requirement().first_tag(), "souvenir");
  EXPECT_EQ(order.first_request()->requirement().item_id(), "souvenir_03");
}

TEST_F(OrderGeneratorTest, MakesNothingAfterGameOver) {
  const auto cart = add_building(logic::building_food, "water-cart", {"juice"});
  start_level();
  // The customer arrives before the game ends, so the refusal comes from the end of the game and
  // not from an unknown customer. The order passed in must keep its sandwich.
  const auto customer = arrive();
  deliver(logic::make_game_action_mission_over());
  logic::CustomerOrder order = customers_test::order_for("sandwich");
  EXPECT_EQ(generator->generate_orders(customer, cart, order), 0);
  EXPECT_EQ(order.first_request()->requirement().first_tag(), "sandwich");
}

// Umbrella items belong to lounges. Finding one in another building's offer raises an error
// instead of skipping the item, and the order is still empty afterwards.
TEST_F(OrderGeneratorTest, AnUmbrellaOfferedElsewhereBreaksTheRule) {
  const auto cart = add_building(logic::building_food, "water-cart", {"umbrella-close"});
  start_level();
  logic::CustomerOrder order;
  EXPECT_EQ(session_test::failure_of([&] { generator->generate_orders(arrive(), cart, order); }),
            "Umbrella invariant failed.");
  EXPECT_EQ(order.first_request(), nullptr);
}

// An offer with nothing left to choose used to raise out of the logic's
// update; the customer now simply gets no order.
TEST_F(OrderGeneratorTest, NothingToChooseMakesNoOrder) {
  const auto lounge = add_building(logic::building_lounge, "towel-mat", {"umbrella-open"});
  const auto empty_cart = add_building(logic::building_food, "water-cart");
  start_level();
  const auto customer = arrive();
  seat(customer, lounge);
  // With the umbrella open, the lounge's one item is withheld and nothing remains to choose from;
  // the cart gets there by having no items at all. Both calls return 0 and leave the juice order
  // as it was.
  take(customer, lounge, "umbrella-open");
  logic::CustomerOrder order = customers_test::order_for("juice");
  EXPECT_EQ(generator->generate_orders(customer, lounge, order), 0);
  EXPECT_EQ(generator->generate_orders(customer, empty_cart, order), 0);
  EXPECT_EQ(order.first_request()->requirement().first_tag(), "juice");
}

// The same case reached through the game: a seated customer's wish at a
// lounge whose only item is the closed umbrella's "close".
TEST_F(OrderGeneratorTest, TheGamesUpdateSurvivesAnEmptyOffer) {
  level.parameters.building_kind_weights[logic::building_lounge] = 1;
  // The idle time is fixed at 1, so the single update of 2 below is long enough for the seated
  // customer to form a wish.
  level.parameters.customer_idle_time_min = 1;
  level.parameters.customer_idle_time_max = 1;
  const auto lounge = add_building(logic::building_lounge, "towel-mat", {"umbrella-close"});
  int asked = 0;
  game.set_order_callback([&](const std::shared_ptr<logic::Customer>& customer,
                              const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order, int) {
    // Counting the calls shows that the update really reached the generator. Without it, the test
    // would also pass if no wish ever came up.
    ++asked;
    return generator->generate_orders(customer, building, order);
  });
  start_level();
  const auto customer = arrive();
  seat(customer, lounge);
  EXPECT_NO_THROW(game.update(2));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(customer->order().unserved_count(), 0);
}

}  // namespace
