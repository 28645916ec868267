/*
 * Drives a customer wave manager through timed steps and checks when customers appear, how large
 * the waves are and how departures are reported. Tests on the WavesTest fixture hand their waves
 * over with start() and then count steps through appearances(), which calls step() once per step.
 * Parameters have to be changed before start(), because that is where the game receives them.
 * Departures show up as queued actions, which frame() returns. The last test runs the game's own
 * manager instead of the fixture's.
 */
#include "logic/CustomerWavesManager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "customers_fixture.hpp"

namespace {

using namespace customers_test;

using Customers = std::vector<std::shared_ptr<logic::Customer>>;

// A manager of its own over a game that only lends it the parameters and the
// action queue, stepped the way the game steps it: the customer step first,
// then the update.
class WavesTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    parameters.customer_kind_weights = {{0.5f, logic::customer_woman}, {1.0f, logic::customer_macho}};
  }

  // The parameters go to the game first so that they are in place when the manager starts. The
  // vector is destroyed when this call returns, although the manager goes on running.
  void start(std::vector<logic::Wave> waves) {
    game.set_parameters(parameters);
    manager.add_waves(waves.data(), static_cast<int>(waves.size()));
    manager.start();
  }

  // One step; the customer that appeared in it, if any.
  std::shared_ptr<logic::Customer> step(float dt = 1) {
    // Asking before updating means that a customer made ready by one update is handed out in the
    // next step, which the expected step numbers below depend on.
    auto customer = manager.next_customer();
    // The game does not own this manager, so the customer has to be added by hand.
    if (customer) game.add_object(customer);
    manager.update(dt);
    return customer;
  }

  // The numbers (from 1) of the steps in which a customer appeared.
  std::vector<int> appearances(int steps, float dt = 1) {
    std::vector<int> found;
    for (int i = 1; i <= steps; ++i)
      if (step(dt)) found.push_back(i);
    return found;
  }

  Customers present() {
    Customers customers(16);
    // The return value is the number of entries copied, so this cuts off the unused null pointers.
    customers.resize(manager.copy_present_customers(customers.data(), 16));
    return customers;
  }

  logic::GameParameters parameters;
  logic::CustomerWavesManager manager{&game};
};

TEST_F(WavesTest, TheFirstCustomerComesTheStepAfterTheCountdown) {
  parameters.first_wave_delay = 3;
  start({logic::Wave(1, 1, 5)});
  // Steps 1 to 3 use up the delay of 3 seconds, and step 4 is the first to ask for a customer
  // after that.
  EXPECT_EQ(appearances(6), (std::vector<int>{4}));
}

TEST_F(WavesTest, WavesRepeatInACycle) {
  start({logic::Wave(1, 1, 10), logic::Wave(1, 1, 20)});
  // The cycle lasts 10 + 20 = 30 steps: the second wave comes at 11, 41 and 71, the first again at
  // 31 and 61. The very first customer comes at 2 rather than 1, since step 1 asks before any
  // update has run.
  EXPECT_EQ(appearances(75), (std::vector<int>{2, 11, 31, 41, 61, 71}));
}

TEST_F(WavesTest, AnEmptyWaveStillTakesItsTime) {
  start({logic::Wave(0, 0, 5), logic::Wave(1, 1, 5)});
  // Both waves last 5 steps, so the cycle is 10 long and the customer comes only after the empty
  // half.
  EXPECT_EQ(appearances(30), (std::vector<int>{6, 16, 26}));
}

TEST_F(WavesTest, WaveSizesSpreadOverTheRange) {
  start({logic::Wave(2, 4, 20)});
  std::map<int, int> sizes;
  // Each call covers 20 one-second steps, exactly one wave, so the number of appearances is the
  // size of that wave.
  for (int wave = 0; wave < 300; ++wave) ++sizes[static_cast<int>(appearances(20).size())];
  ASSERT_EQ(sizes.size(), 3u);
  for (const auto& [size, count] : sizes) {
    EXPECT_GE(size, 2);
    EXPECT_LE(size, 4);
    // With 300 waves and three equally likely sizes, about 100 of each are expected, and the
    // tolerance admits roughly 79 to 121.
    EXPECT_NEAR(count / 300.0, 1 / 3.0, 0.07) << size;
  }
}

TEST_F(WavesTest, CustomersOfAWaveComeAtConfiguredGapsWithDrawnKinds) {
  start({logic::Wave(6, 6, 1000)});
  constexpr float dt = 0.05f;
  std::vector<int> at = appearances(400, dt);
  ASSERT_EQ(at.size(), 6u);
  for (size_t i = 1; i < at.size(); ++i) {
    // Appearances are only seen at whole steps, so a measured gap can differ from the real one by
    // up to one dt.
    EXPECT_GE((at[i] - at[i - 1]) * dt, 0.5f - dt) << i;
    EXPECT_LE((at[i] - at[i - 1]) * dt, 2.0f + dt) << i;
  }
  std::map<logic::CustomerKind, int> kinds;
  for (const auto& customer : present()) ++kinds[customer->kind()];
  // All 6 customers must be of the two weighted kinds; a customer of another kind would lower this
  // sum.
  EXPECT_EQ(kinds[logic::customer_woman] + kinds[logic::customer_macho], 6);
}

TEST_F(WavesTest, NoKindWeightsNoCustomers) {
  parameters.customer_kind_weights.clear();
  start({logic::Wave(3, 3, 2)});
  EXPECT_TRUE(appearances(20).empty());
}

TEST_F(WavesTest, NoWavesNoCustomers) {
  start({});
  EXPECT_TRUE(appearances(10).empty());
}

TEST_F(WavesTest, DeparturesAreReportedOnce) {
  start({logic::Wave(3, 3, 1000)});
  appearances(10);
  const Customers customers = present();
  ASSERT_EQ(customers.size(), 3u);
  EXPECT_EQ(manager.present_count(), 3);
  Customers first(1);
  // A buffer smaller than the crowd is filled from the earliest customer on, and the result is the
  // number copied, not the number present.
  EXPECT_EQ(manager.copy_present_customers(first.data(), 1), 1);
  EXPECT_EQ(first[0], customers[0]);

  customers[1]->set_left();
  step();
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_disappeared}));
  EXPECT_EQ(actions[0].data<logic::GameActionCustomerDisappeared>().customer, customers[1]);
  EXPECT_FALSE(customers[1]->in_game()) << "the game removes it when it processes the action";
  EXPECT_EQ(present(), (Customers{customers[0], customers[2]}));
  step();
  EXPECT_TRUE(frame().empty());
}

TEST_F(WavesTest, DeparturesOfOneUpdateAreReportedInOrderOfAppearance) {
  start({logic::Wave(3, 3, 1000)});
  appearances(10);
  const Customers customers = present();
  ASSERT_EQ(customers.size(), 3u);
  // The customers leave in the order 2, 0, and 0 is marked twice, yet the reports come as 0, 2
  // with one for each.
  customers[2]->set_left();
  customers[0]->set_left();
  customers[0]->set_left();
  step();
  const auto actions = frame();
  ASSERT_EQ(kinds_of(actions), (ActionKinds{logic::customer_disappeared, logic::customer_disappeared}));
  EXPECT_EQ(actions[0].data<logic::GameActionCustomerDisappeared>().customer, customers[0]);
  EXPECT_EQ(actions[1].data<logic::GameActionCustomerDisappeared>().customer, customers[2]);
  EXPECT_EQ(present(), (Customers{customers[1]}));
}

// Customers the manager has forgotten, or that outlive it, tell nobody.
TEST_F(WavesTest, ForgottenCustomersReportNothing) {
  start({logic::Wave(1, 1, 1000)});
  appearances(3);
  const Customers customers = present();
  ASSERT_EQ(customers.size(), 1u);
  manager.reset();
  // Empties the queue, so that the check below sees only what set_left() and the next step add.
  frame();
  customers[0]->set_left();
  step();
  EXPECT_TRUE(frame().empty());

  auto short_lived = std::make_unique<logic::CustomerWavesManager>(&game);
  const logic::Wave wave(1, 1, 1000);
  short_lived->add_waves(&wave, 1);
  short_lived->start();
  std::shared_ptr<logic::Customer> outliving;
  for (int i = 0; i < 5 && !outliving; ++i) {
    short_lived->update(1);
    outliving = short_lived->next_customer();
  }
  ASSERT_TRUE(outliving);
  short_lived.reset();
  // The manager is already destroyed here, so a customer that still called back to it would touch
  // freed memory.
  outliving->set_left();
  EXPECT_TRUE(outliving->has_left());
}

TEST_F(WavesTest, ResetTakesThePresentCustomersOutOfTheGame) {
  start({logic::Wave(2, 2, 10)});
  appearances(6);
  const Customers customers = present();
  ASSERT_EQ(customers.size(), 2u);
  manager.reset();
  EXPECT_EQ(manager.present_count(), 0);
  // Checked without a frame() in between: reset() itself takes them out, unlike a departure, which
  // waits for its action to be processed.
  for (const auto& customer : customers) EXPECT_FALSE(customer->in_game());
  EXPECT_TRUE(appearances(10).empty()) << "the waves are gone too";
}

// The game steps the customer step before the waves, so the first customer
// of a level with a 3 second delay appears in its fourth one-second update.
TEST_F(LevelTest, TheGameBringsTheFirstCustomerInItsFourthUpdate) {
  level.parameters.first_wave_delay = 3;
  level.parameters.customer_kind_weights = {{1.0f, logic::customer_girl}};
  level.waves = {logic::Wave(1, 1, 100)};
  start();
  for (int update = 1; update <= 4; ++update) {
    // Taking the actions after every update ties the appearance to a single update number.
    game.update(1);
    const auto appeared = of_kind(frame(), logic::customer_appeared);
    EXPECT_EQ(appeared.size(), update == 4 ? 1u : 0u) << update;
  }
  EXPECT_EQ(game.customer_waves_manager().present_count(), 1);
}

}  // namespace
