/*
 * Checks how a customer loses patience, shows its mood, takes or rejects items and asks to leave.
 * The fixture starts a level with a lounge and one customer who waits 10 seconds, and step()
 * updates that customer directly rather than through the game. What the customer does is read from
 * the actions that frame() returns, so the helpers call frame() after their setup to keep earlier
 * actions out of the checks. Patience runs only while an order has unserved requests, which is why
 * many tests begin with give_order().
 */
#include "logic/Customer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "customers_fixture.hpp"
#include "logic/CustomerRouter.hpp"

namespace {

using namespace customers_test;

class CustomerTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    lounge = add_building(logic::building_lounge, "lounge");
    start();
    // The 10 is the waiting time in seconds, so each second lost raises the mood level by 0.1,
    // from 0 when content to 1 when patience is gone.
    customer = add_customer(logic::customer_fatman, 10);
    frame();
  }

  // An order the customer still waits for.
  void give_order() {
    customer->set_order(order_for("sandwich"));
    frame();
  }

  void give_two_request_order(const std::string& first, const std::string& second) {
    logic::CustomerOrder two = order_for(first);
    // The temporary order lives until the end of this statement, so its request is still valid
    // while add_request() runs.
    two.add_request(*order_for(second).first_request());
    customer->set_order(two);
    frame();
  }

  void step(float dt) { customer->update(dt); }

  std::shared_ptr<logic::Building> lounge;
  std::shared_ptr<logic::Customer> customer;
};

TEST_F(CustomerTest, ZeroWaitingTimeRaisesAndKeepsThePatience) {
  give_order();
  step(5);
  try {
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    customer->set_waiting_time(0);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to set zero waiting time");
  }
  // The mood shows the patience from before the step, so this extra second brings out the 5
  // seconds lost earlier.
  step(1);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.5f) << "still 5 of 10 seconds left";
}

TEST_F(CustomerTest, MoodTrailsThePatienceByOneStep) {
  give_order();
  step(1);
  // Each step sets the mood first and then takes the time off. The steps of 1, 1 and 3 seconds
  // start with 10, 9 and 8 seconds left, which gives 0, 0.1 and 0.2.
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f);
  step(1);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.1f);
  step(3);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.2f);
  EXPECT_TRUE(frame().empty()) << "patience left; nothing to report";
}

TEST_F(CustomerTest, LeavesWhenPatienceRunsOutExactly) {
  give_order();
  step(4);
  // 4 + 6 uses up exactly the 10 seconds, and reaching zero is enough to leave in the same step.
  // The unserved requests are dropped with it.
  step(6);
  EXPECT_EQ(customer->order().unserved_count(), 0);
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
  const auto& leaving = actions[1].data<logic::GameActionCustomerWantsToLeave>();
  EXPECT_EQ(leaving.customer, customer);
  // This customer never visited a building, so the action names none.
  EXPECT_EQ(leaving.building, nullptr);
  EXPECT_EQ(leaving.lounge, nullptr);
  step(1);
  EXPECT_TRUE(frame().empty()) << "a customer leaves once";
}

TEST_F(CustomerTest, NoPatienceIsLostWithoutUnservedRequestsOrWhileFrozen) {
  step(50);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f);

  give_order();
  customer->freeze_mood();
  customer->freeze_mood();
  // Freezes are counted: two were set, so one unfreeze_mood() leaves the mood frozen and these 50
  // seconds cost nothing.
  step(50);
  customer->unfreeze_mood();
  step(50);
  customer->unfreeze_mood();
  customer->unfreeze_mood();  // never below 0
  step(2);
  // The second step only makes the 2 seconds lost in the first visible, as 2 / 10 = 0.2.
  step(1);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.2f);
  EXPECT_TRUE(frame().empty());
}

TEST_F(CustomerTest, ScareLiftsOneFreezeAndEndsThePatienceInOneSecond) {
  give_order();
  step(2);  // 8 seconds left
  customer->freeze_mood();
  customer->scare();
  EXPECT_TRUE(customer->is_scared());
  // Without the scare 8 seconds would remain. Now half a second is not yet enough, and the second
  // half ends the patience.
  step(0.5f);
  EXPECT_TRUE(frame().empty());
  step(0.5f);
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
}

TEST_F(CustomerTest, ScareUnderTwoFreezesLeavesOneInForce) {
  give_order();
  customer->freeze_mood();
  customer->freeze_mood();
  customer->scare();
  // One of the two freezes is still in force, so even 5 seconds do not use up the single second
  // left after the scare.
  step(5);
  EXPECT_TRUE(frame().empty());
  customer->unfreeze_mood();
  step(1);
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
}

TEST_F(CustomerTest, ScareOfAServedCustomerMakesItLeaveAtOnce) {
  // With no order there is no patience to run down, so both actions are queued by scare() itself,
  // without a step.
  customer->scare();
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_finish_operate, logic::customer_wants_to_leave}));
}

TEST_F(CustomerTest, AddPatienceStaysWithinTheWaitingTime) {
  give_order();
  step(1);
  // The result is held between 0 and the waiting time, so -100 gives a mood of 1 and +100 a mood
  // of 0. Unlike a step, add_patience() updates the mood at once.
  customer->add_patience(-100);
  EXPECT_FLOAT_EQ(customer->mood_level(), 1.0f);
  customer->add_patience(100);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f);
  customer->add_patience(-4);
  customer->restore_patience();
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f);
}

TEST_F(CustomerTest, MoodKindPlacesTheLevelAmongTheThresholds) {
  logic::GameParameters parameters;
  // These values and the eighths produced below are exact in binary floating point, so levels that
  // fall on a threshold compare reliably.
  parameters.mood_thresholds = {0.25f, 0.5f, 0.75f, 0.875f, 1.0f};
  game.set_parameters(parameters);
  // With 8 seconds of waiting, whole seconds lost give exact mood levels.
  const auto guest = add_customer(logic::customer_woman, 8);
  struct Case {
    float seconds_lost;
    logic::CustomerMoodKind expected;
  };
  // A level equal to a threshold already belongs to the next kind: 2 of 8 seconds lost is 0.25,
  // almost satisfied, while 1 second is 0.125 and still satisfied. A level of 1.0 meets the last
  // threshold and stays with the last kind.
  const Case cases[] = {
      {0, logic::mood_satisfied},           {1, logic::mood_satisfied},    {2, logic::mood_almost_satisfied},
      {5, logic::mood_so_so},               {6, logic::mood_almost_dissatisfied},
      {7, logic::mood_dissatisfied},        {8, logic::mood_dissatisfied},
  };
  for (const Case& c : cases) {
    // add_patience() adds to what is left, so each case has to start from full patience.
    guest->restore_patience();
    guest->add_patience(-c.seconds_lost);
    EXPECT_EQ(guest->mood_kind(), c.expected) << c.seconds_lost << " seconds lost";
  }
}

TEST_F(CustomerTest, MoodKindWithoutThresholdsIsSatisfied) {
  customer->add_patience(-10);
  EXPECT_EQ(customer->mood_kind(), logic::mood_satisfied);
}

TEST_F(CustomerTest, TakesAMatchingItemFromTheSeller) {
  give_order();
  // The visit is what makes the lounge appear as the building in the action checked below.
  game.customer_router().visit_building(customer, lounge);
  frame();
  step(6);
  // Makes the 6 seconds lost visible as a mood of 0.6, so that the later return to 0 proves
  // something.
  step(1);
  ASSERT_FLOAT_EQ(customer->mood_level(), 0.6f);
  level.seller->items().add(make_item("juice"));
  const auto sandwich = make_item("sandwich");
  level.seller->items().add(sandwich);

  EXPECT_TRUE(game.give_items(level.seller, customer));
  // The juice matches no request and stays with the seller.
  EXPECT_EQ(level.seller->items().size(), 1u);
  EXPECT_TRUE(customer->items().contains_item(sandwich));
  EXPECT_EQ(customer->order().unserved_count(), 0);
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f) << "taking an item restores the patience";

  const auto took = of_kind(frame(), logic::customer_took_item);
  ASSERT_EQ(took.size(), 1u);
  const auto& payload = took[0].data<logic::GameActionCustomerTookItem>();
  EXPECT_EQ(payload.customer, customer);
  EXPECT_EQ(payload.building, lounge);
  EXPECT_EQ(payload.item, sandwich);

  step(1);
  EXPECT_TRUE(customer->items().empty()) << "an item taken is gone one step later";
}

TEST_F(CustomerTest, GetsACopyOfARetainedItem) {
  give_order();
  const auto sandwich = make_item("sandwich", true);
  level.seller->items().add(sandwich);
  EXPECT_TRUE(game.give_items(level.seller, customer));
  // The seller keeps the retained original, and the customer receives a different object.
  EXPECT_TRUE(level.seller->items().contains_item(sandwich));
  ASSERT_EQ(customer->items().size(), 1u);
  EXPECT_NE(*customer->items().begin(), sandwich);
  step(1);
  EXPECT_EQ(customer->items().size(), 1u) << "the copy shares the retained flag";
}

TEST_F(CustomerTest, RejectsWhatDoesNotMatch) {
  give_two_request_order("toy", "souvenir");
  level.seller->items().add(make_item("juice"));
  EXPECT_FALSE(game.give_items(level.seller, customer));
  // One juice is held against two open requests, and each request that finds no match gives a
  // rejection.
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_reject_item, logic::customer_reject_item}));
  EXPECT_EQ(level.seller->items().size(), 1u);
}

TEST_F(CustomerTest, AnItemIdMustMatchWhenTheRequestNamesOne) {
  customer->set_order(order_for("sandwich", "kiosk-2"));
  frame();
  auto other = make_item("sandwich");
  other->set_id("kiosk-1");
  level.seller->items().add(other);
  // The tag matches, so the differing id alone causes the refusal.
  EXPECT_FALSE(game.give_items(level.seller, customer));
  auto wanted = make_item("sandwich");
  wanted->set_id("kiosk-2");
  level.seller->items().add(wanted);
  EXPECT_TRUE(game.give_items(level.seller, customer));
  EXPECT_TRUE(customer->items().contains_item(wanted));
}

TEST_F(CustomerTest, AFullCustomerRejects) {
  give_order();
  // The sandwich matches the order, so the missing room is the only reason to reject it, and the
  // request stays open.
  customer->set_capacity(0);
  level.seller->items().add(make_item("sandwich"));
  EXPECT_FALSE(game.give_items(level.seller, customer));
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_reject_item}));
  EXPECT_EQ(customer->order().unserved_count(), 1);
}

TEST_F(CustomerTest, ARequestLeftAfterAnotherWasServedReportsNothing) {
  give_two_request_order("sandwich", "toy");
  level.seller->items().add(make_item("sandwich"));
  EXPECT_TRUE(game.give_items(level.seller, customer));
  // The toy request finds nothing, but no rejection is reported because the sandwich request was
  // served in the same exchange.
  EXPECT_EQ(kinds_of(frame()), (ActionKinds{logic::customer_took_item}));
  EXPECT_EQ(customer->order().unserved_count(), 1);
}

TEST_F(CustomerTest, GeneratedOrdersComeFromTheCallback) {
  const auto food = std::make_shared<logic::Building>(logic::building_food, "kiosk", 0);
  customer->generate_order(food);
  EXPECT_TRUE(frame().empty()) << "without a callback no order is made";

  std::shared_ptr<logic::Building> asked_for;
  // The callback fills in the order through its reference parameter, and it records the building
  // to show that generate_order() passes it on.
  game.set_order_callback([&](const std::shared_ptr<logic::Customer>&, const std::shared_ptr<logic::Building>& at,
                              logic::CustomerOrder& order, int) {
    asked_for = at;
    order = order_for("sandwich");
    return 1;
  });
  // Half the patience is taken first, so the mood of 0 below shows that a new order restores it.
  customer->add_patience(-5);
  customer->generate_order(food);
  EXPECT_EQ(asked_for, food);
  EXPECT_EQ(customer->order().wanted_tag(), "sandwich");
  EXPECT_FLOAT_EQ(customer->mood_level(), 0.0f);
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_generate_order}));
  EXPECT_EQ(actions[0].data<logic::GameActionCustomerGenerateOrder>().customer, customer);
}

TEST(CustomerAlone, OutsideAGameItQueuesNothingAndCannotHandItselfOut) {
  auto customer = std::make_shared<logic::Customer>(logic::customer_girl);
  customer->set_order(order_for("toy"));
  customer->leave();
  EXPECT_EQ(customer->kind(), logic::customer_girl);
  // leave() only asks to leave; has_left() turns true with set_left().
  EXPECT_FALSE(customer->has_left());
  customer->set_left();
  EXPECT_TRUE(customer->has_left());

  logic::Game game;
  // The action must carry a shared pointer to the customer, which an object on the stack cannot
  // supply, so leave() throws once a game is set.
  logic::Customer unowned(logic::customer_boy);
  unowned.set_game(&game);
  EXPECT_THROW(unowned.leave(), std::bad_weak_ptr);
  unowned.detach();
}

}  // namespace
