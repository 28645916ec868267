/*
 * Checks the timed bonuses that customers carry: how long they last, which value and progress they
 * report, and what two of them do to customers' moods. The first tests drive a bonus object by
 * itself with update(). MoodBonusesTest attaches bonuses to a game and reads the effect from
 * mood_level(), where 0 is full patience and a rising value means patience is being lost.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level_game_fixture.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/FreezeMoodBonus.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/RiseMoodBonus.hpp"
#include "logic/RiseMoodBonusParameters.hpp"
#include "logic/SellerSpeedBonus.hpp"
#include "logic/SellerSpeedBonusParameters.hpp"
#include "logic/Wave.hpp"

namespace {

using level_game::LevelGameTest;
namespace logic = corva::tidewell::logic;
namespace bonus = corva::tidewell::logic::bonus;

// The parameters may be null or belong to another kind; the tests use both to reach the neutral
// values.
std::shared_ptr<logic::CustomerBonusProperty> carried(bonus::BonusKind kind,
                                                      std::shared_ptr<logic::CustomerBonusParametersBase> parameters) {
  return std::make_shared<logic::CustomerBonusProperty>(kind, std::move(parameters));
}

// Ten steps of 0.5 s are 5 of 10 s, hence a progress of 0.5. Nine more reach 9.5 s, and the last
// one ends the bonus exactly at 10 s. Halves add up without rounding, so the end falls on that
// step.
TEST(CustomerBonusTest, LastsForItsLifetime) {
  logic::IncMoneyBonus bonus(
      carried(bonus::bonus_inc_money, std::make_shared<logic::IncMoneyBonusParameters>(10.0f, 2.0f)));
  EXPECT_EQ(bonus.kind(), bonus::bonus_inc_money);
  EXPECT_FLOAT_EQ(bonus.value(), 2);
  EXPECT_FLOAT_EQ(bonus.progress(), 0);
  for (int step = 0; step < 10; ++step) bonus.update(0.5f);
  EXPECT_FLOAT_EQ(bonus.progress(), 0.5f);
  for (int step = 0; step < 9; ++step) bonus.update(0.5f);
  EXPECT_FALSE(bonus.is_finished());
  bonus.update(0.5f);
  EXPECT_TRUE(bonus.is_finished());
}

// Elapsed time over a lifetime of 0 would be 0/0; the progress is reported as 1 instead, before
// and after the end.
TEST(CustomerBonusTest, WithoutLifetimeItEndsAtItsFirstStepAndShowsNoDivision) {
  logic::SellerSpeedBonus bonus(
      carried(bonus::bonus_seller_speed, std::make_shared<logic::SellerSpeedBonusParameters>(0.0f, 1.5f)));
  EXPECT_FLOAT_EQ(bonus.value(), 1.5f);
  EXPECT_FLOAT_EQ(bonus.progress(), 1);
  bonus.update(0.01f);
  EXPECT_TRUE(bonus.is_finished());
  EXPECT_FLOAT_EQ(bonus.progress(), 1);
}

// Without settings the value is 1 and there is no lifetime. Settings of another kind still supply
// their lifetime, so 2 of 4 s give 0.5, while the value falls back to 1.
TEST(CustomerBonusTest, APropertyWithoutSettingsOfItsKindGivesANeutralBonus) {
  logic::IncMoneyBonus without(carried(bonus::bonus_inc_money, nullptr));
  EXPECT_FLOAT_EQ(without.value(), 1);
  EXPECT_FLOAT_EQ(without.progress(), 1);
  logic::SellerSpeedBonus other_kind(
      carried(bonus::bonus_seller_speed, std::make_shared<logic::RiseMoodBonusParameters>(4.0f)));
  EXPECT_FLOAT_EQ(other_kind.value(), 1);
  other_kind.update(2);
  EXPECT_FLOAT_EQ(other_kind.progress(), 0.5f);
}

// A second finish() changes nothing, and activate() makes a finished bonus usable again.
TEST(CustomerBonusTest, ActivateStoresTheManagerAndClearsFinished) {
  logic::Game game;
  logic::BonusManager manager(&game);
  logic::IncMoneyBonus bonus(carried(bonus::bonus_inc_money, nullptr));
  bonus.finish();
  bonus.finish();
  EXPECT_TRUE(bonus.is_finished());
  bonus.activate(&manager);
  EXPECT_FALSE(bonus.is_finished());
  EXPECT_EQ(bonus.manager(), &manager);
}

class MoodBonusesTest : public LevelGameTest {
 protected:
  // Steps the customer twice; its mood trails its patience by one step.
  static bool loses_patience(logic::Customer& customer) {
    // The check itself moves the customer on by two steps, so a later call starts from the mood
    // this one leaves behind.
    const float before = customer.mood_level();
    customer.update(1);
    customer.update(1);
    return customer.mood_level() > before;
  }
};

// Each customer loses 6 of its patience, which shows as a mood of 0.6. The walking one has an
// order but is no visitor, and the served one is a visitor with nothing left to wait for, so both
// keep 0.6.
TEST_F(MoodBonusesTest, RiseMoodRestoresOnlyVisitorsWithUnservedRequests) {
  auto visitor = add_visitor();
  auto walking = add_customer();
  give_order(*walking);
  auto served = add_visitor();
  for (auto& request : served->order()) request.set_served();
  for (auto* customer : {visitor.get(), walking.get(), served.get()}) customer->add_patience(-6);

  auto rise = std::make_shared<logic::RiseMoodBonus>(
      carried(bonus::bonus_rise_mood, std::make_shared<logic::RiseMoodBonusParameters>(10.0f)));
  // Attaching is enough: the mood is restored without any update of the bonus.
  game.attach(rise);
  EXPECT_FLOAT_EQ(visitor->mood_level(), 0);
  EXPECT_FLOAT_EQ(walking->mood_level(), 0.6f);
  EXPECT_FLOAT_EQ(served->mood_level(), 0.6f);
}

TEST_F(MoodBonusesTest, FreezeMoodHoldsPresentAndAppearingCustomersAndLiftsOnlyItsOwnFreezes) {
  parameters.customer_kind_weights = {{1.0f, logic::customer_woman}};
  apply_parameters();
  const logic::Wave wave(3, 3, 1000);
  logic::CustomerWavesManager& waves = game.customer_waves_manager();
  waves.add_waves(&wave, 1);
  waves.start();
  std::vector<std::shared_ptr<logic::Customer>> present;
  // The count is the total wanted in present, not the number to add, so calls with 2 and then 3
  // bring one more customer the second time. The customers come straight from the waves, so the
  // game, waiting time and order are set by hand.
  const auto let_customers_appear = [&](std::size_t count) {
    for (int step = 0; present.size() < count && step < 10; ++step) {
      waves.update(1);
      if (auto customer = waves.next_customer()) {
        customer->set_game(&game);
        customer->set_waiting_time(100);
        give_order(*customer);
        present.push_back(customer);
      }
    }
    ASSERT_EQ(present.size(), count);
  };
  auto freeze = std::make_shared<logic::FreezeMoodBonus>(
      carried(bonus::bonus_freeze_mood, std::make_shared<logic::FreezeMoodBonusParameters>(10.0f)));

  let_customers_appear(2);
  // Attaching freezes the two customers already present; the third arrives afterwards and is
  // frozen through its customer_appeared.
  game.attach(freeze);
  let_customers_appear(3);
  freeze->process_action(logic::make_game_action_customer_appeared(present[2]));
  // The first customer appeared in the step in which the bonus became
  // active: its customer_appeared reaches the bonus a frame late.
  freeze->process_action(logic::make_game_action_customer_appeared(present[0]));
  for (auto& customer : present) EXPECT_FALSE(loses_patience(*customer));
  // This freeze comes on top of the one from the bonus. Detaching takes back one freeze per
  // customer, so this customer stays frozen. The first customer must thaw, which shows that its
  // late customer_appeared did not freeze it a second time.
  present[1]->freeze_mood();  // a shark's choice

  game.detach(freeze);
  EXPECT_TRUE(loses_patience(*present[0]));
  EXPECT_FALSE(loses_patience(*present[1]));
  EXPECT_TRUE(loses_patience(*present[2]));
}

}  // namespace
