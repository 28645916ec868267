/*
 * Checks how missions count progress, when they are completed and when their clock stops. Money is
 * added by direct calls; other progress comes from hand-made game actions passed straight to
 * process_actions, and time passes through update. Completed and over are kept apart: a mission is
 * completed by reaching its goal, but over also once its time limit is passed. A composite
 * forwards money, actions and time to its parts, and the last test runs a mission inside a started
 * game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "level_game_fixture.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/GameCreator.hpp"
#include "logic/GameSetup.hpp"
#include "logic/Item.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/Seller.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/ServedCustomersMission.hpp"
#include "logic/TookItemMission.hpp"
#include "logic/TookItemsMission.hpp"

namespace {

using level_game::LevelGameTest;
namespace logic = corva::tidewell::logic;

class MissionsTest : public LevelGameTest {
 protected:
  // The end of a customer's stay, with the customer in the given state.
  logic::GameAction finished_stay(logic::CustomerKind kind, float patience_lost = 0) {
    // The fixture gives 10 s of patience, so the loss sets the mood: 7 lost makes a mood level of
    // 0.7, almost dissatisfied, and 10 lost makes 1, dissatisfied.
    auto customer = add_customer(kind);
    customer->add_patience(-patience_lost);
    return logic::make_game_action_customer_finish_operate(customer);
  }

  logic::GameAction took_item(const std::string& name) {
    return logic::make_game_action_customer_took_item(add_customer(), nullptr, std::make_shared<logic::Item>(name));
  }

  static void feed(logic::MissionBase& mission, const std::vector<logic::GameAction>& actions) {
    mission.process_actions(actions.data(), static_cast<int>(actions.size()));
  }
};

TEST_F(MissionsTest, MoneyIsKeptBetweenZeroAndTheTarget) {
  logic::MoneyMission mission(100);
  EXPECT_EQ(mission.kind(), logic::mission_money);
  mission.add_money(60);
  EXPECT_FALSE(mission.is_completed());
  // 60 + 70 would be 130, but the sum is cut at the target of 100. In the same way 100 - 250 ends
  // at 0.
  mission.add_money(70);
  EXPECT_EQ(mission.earned(), 100);
  EXPECT_TRUE(mission.is_completed());
  mission.add_money(5);
  EXPECT_EQ(mission.earned(), 100);
  mission.add_money(-250);
  EXPECT_EQ(mission.earned(), 0);
  mission.complete();
  EXPECT_EQ(mission.earned(), 100);
}

// Each mission kind of normal levels, fed the same batch of stays and taken
// items: what it counts, and whether that completes it.
TEST_F(MissionsTest, EveryKindCountsItsOwnProgress) {
  const std::vector<logic::GameAction> batch = {
      finished_stay(logic::customer_woman),                // satisfied
      finished_stay(logic::customer_woman, 7),             // almost dissatisfied: still served
      finished_stay(logic::customer_fatman),               // satisfied
      finished_stay(logic::customer_woman, 10),            // dissatisfied: not served
      took_item("juice"),
      took_item("juice"),
      took_item("juice"),
      took_item("cocktail"),
      logic::make_game_action_game_started(),
  };
  // Two served women and one fatman bring the first list to 2 of 5 plus 1 of 1, a total of 3. The
  // second list counts only 2 of the 3 juices, has no task for the cocktail and gets no toy, so it
  // stays at 2 of 3.
  const logic::MissionTask women_and_fatmen[] = {{logic::customer_woman, 5}, {logic::customer_fatman, 1}};
  const logic::MissionTask juice_and_toys[] = {{logic::item_juice, 2}, {logic::item_toy, 1}};

  struct Case {
    const char* name;
    std::shared_ptr<logic::MissionBase> mission;
    // The counters differ in name and class, so each row brings its own accessor. Its static_cast
    // is unchecked and must name the type created in the same row.
    std::function<unsigned(const logic::MissionBase&)> progress;
    unsigned expected;
    bool completed;
  };
  // Three of the four stays count as served, two of them women. The took-item count stops at its
  // target of 2 although three juices were taken.
  const Case cases[] = {
      {"served customers", std::make_shared<logic::ServedCustomersMission>(3),
       [](const auto& m) { return static_cast<const logic::ServedCustomersMission&>(m).served(); }, 3, true},
      {"served customer kind", std::make_shared<logic::ServedCustomerKindMission>(logic::customer_woman, 3),
       [](const auto& m) { return static_cast<const logic::ServedCustomerKindMission&>(m).served(); }, 2, false},
      {"served customers kind", std::make_shared<logic::ServedCustomersKindMission>(women_and_fatmen, 2),
       [](const auto& m) { return static_cast<const logic::ServedCustomersKindMission&>(m).total(); }, 3, false},
      {"took item", std::make_shared<logic::TookItemMission>(logic::item_juice, 2),
       [](const auto& m) { return static_cast<const logic::TookItemMission&>(m).taken(); }, 2, true},
      {"took items", std::make_shared<logic::TookItemsMission>(juice_and_toys, 2),
       [](const auto& m) { return static_cast<const logic::TookItemsMission&>(m).total(); }, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feed(*c.mission, batch);
    EXPECT_EQ(c.progress(*c.mission), c.expected);
    EXPECT_EQ(c.mission->is_completed(), c.completed);
    c.mission->complete();
    EXPECT_TRUE(c.mission->is_completed());
  }
}

TEST_F(MissionsTest, ScaredCustomersAreNotServedAndSingleTargetsCanBePassed) {
  logic::ServedCustomersMission mission(1);
  // This customer has lost no patience, so the fright alone keeps the count at 0.
  auto scared = add_customer();
  scared->scare();
  feed(mission, {logic::make_game_action_customer_finish_operate(scared)});
  EXPECT_EQ(mission.served(), 0u);
  // Both stays count, which takes the total to 2 with a target of 1; the task lists, by contrast,
  // stop at their targets.
  feed(mission, {finished_stay(logic::customer_boy), finished_stay(logic::customer_girl)});
  EXPECT_EQ(mission.served(), 2u);
  EXPECT_EQ(mission.target(), 1u);
}

TEST_F(MissionsTest, TaskListsCountTheFirstTaskOfAKindUpToItsTarget) {
  // The 7 is a starting count that the mission must drop, as the check for 0 below shows.
  const logic::MissionTask tasks[] = {
      {logic::customer_woman, 1, 7}, {logic::customer_fatman, 2}, {logic::customer_woman, 4}};
  logic::ServedCustomersKindMission mission(tasks, 3);
  EXPECT_EQ(mission.task(0).count, 0u);
  EXPECT_EQ(mission.task_slot_count(), 3);
  // The first woman fills task 0; the second is not passed on to task 2, though that task wants
  // women too. The boy has no task, and the fatman brings task 1 to 1 of 2, so the total is 1 + 1
  // + 0 = 2.
  feed(mission, {finished_stay(logic::customer_woman), finished_stay(logic::customer_woman),
                 finished_stay(logic::customer_boy), finished_stay(logic::customer_fatman)});
  EXPECT_EQ(mission.task(0).count, 1u);
  EXPECT_EQ(mission.task(1).count, 1u);
  EXPECT_EQ(mission.task(2).count, 0u);
  EXPECT_EQ(mission.total(), 2u);
  // Fills all three tasks, the repeated kind included: 1 + 2 + 4 = 7.
  mission.complete();
  EXPECT_EQ(mission.total(), 7u);
  EXPECT_EQ(mission.task(2).count, 4u);
  EXPECT_THROW(mission.task(3), std::runtime_error);
  EXPECT_THROW(mission.task(-1), std::runtime_error);
}

TEST_F(MissionsTest, TookItemsIgnoresKindsWithoutTaskAndRejectsUnknownNames) {
  const logic::MissionTask tasks[] = {{logic::item_juice, 1}};
  logic::TookItemsMission mission(tasks, 1);
  // A toy is a known item without a task here, so it is skipped; "seashell" below is no item name
  // and raises, even though the mission is completed by then.
  feed(mission, {took_item("toy")});
  EXPECT_EQ(mission.total(), 0u);
  feed(mission, {took_item("juice")});
  EXPECT_TRUE(mission.is_completed());
  EXPECT_THROW(feed(mission, {took_item("seashell")}), std::runtime_error);
  EXPECT_THROW(mission.task(1), std::runtime_error);
}

TEST_F(MissionsTest, TaskListWithoutTasksOrWithZeroTargetsIsCompletedFromTheStart) {
  EXPECT_TRUE(logic::ServedCustomersKindMission(nullptr, 0).is_completed());
  // The juice task with target 0 is met before anything is taken, so one toy is all this list
  // needs.
  const logic::MissionTask nothing_wanted[] = {{logic::item_juice, 0}, {logic::item_toy, 1}};
  logic::TookItemsMission mission(nothing_wanted, 2);
  EXPECT_FALSE(mission.is_completed());
  feed(mission, {took_item("toy")});
  EXPECT_TRUE(mission.is_completed());
}

TEST(MissionTimeTest, TimeLimitEndsTheMissionJustPastItAndTheClockStops) {
  logic::MoneyMission mission(100);
  mission.set_time_limit(60);
  // Sixty steps of 1 s reach the limit exactly, which is not enough; the 61st step passes it.
  // Whole seconds add up exactly in single precision, so rounding cannot blur this border.
  for (int step = 0; step < 60; ++step) mission.update(1);
  EXPECT_FALSE(mission.is_over());
  mission.update(1);
  EXPECT_TRUE(mission.is_over());
  EXPECT_FLOAT_EQ(mission.elapsed_time(), 61);
  mission.update(1);
  EXPECT_FLOAT_EQ(mission.elapsed_time(), 61);
}

TEST(MissionTimeTest, WithoutLimitOnlyCompletionEndsAndStopsTheClock) {
  logic::MoneyMission mission(10);
  for (int step = 0; step < 1000; ++step) mission.update(1);
  EXPECT_FALSE(mission.is_over());
  // The goal is reached between two steps, so the next update finds the mission completed and adds
  // no time.
  mission.add_money(10);
  mission.update(1);
  EXPECT_TRUE(mission.is_over());
  EXPECT_FLOAT_EQ(mission.elapsed_time(), 1000);
  EXPECT_FALSE(mission.is_stopped());
  mission.stop();
  EXPECT_TRUE(mission.is_stopped());
}

TEST_F(MissionsTest, CompositeHandsEverythingToItsParts) {
  logic::CompositeMission composite;
  EXPECT_EQ(composite.kind(), logic::mission_composite);
  EXPECT_TRUE(composite.is_completed());
  auto money = std::make_shared<logic::MoneyMission>(50);
  const logic::MissionTask tasks[] = {{logic::customer_woman, 1}, {logic::customer_boy, 1}};
  auto kinds = std::make_shared<logic::ServedCustomersKindMission>(tasks, 2);
  composite.add(money);
  composite.add_mission(kinds);
  // A null part is dropped, so index 2 stays out of range. The three task slots are one for the
  // money and two for the task list.
  composite.add(nullptr);
  ASSERT_EQ(composite.mission_count(), 2);
  EXPECT_EQ(composite.mission(1), kinds);
  EXPECT_THROW(composite.mission(2), std::runtime_error);
  EXPECT_EQ(composite.task_slot_count(), 3);

  // Meets the money part's whole target, so the update below moves only the other part's clock.
  // The boy is still missing, which keeps the composite open until complete() is called.
  composite.add_money(50);
  feed(composite, {finished_stay(logic::customer_woman)});
  composite.update(2);
  EXPECT_FLOAT_EQ(money->elapsed_time(), 0);  // completed before the step
  EXPECT_FLOAT_EQ(kinds->elapsed_time(), 2);
  EXPECT_FALSE(composite.is_completed());
  composite.complete();
  EXPECT_TRUE(composite.is_completed());
  EXPECT_EQ(kinds->total(), 2u);
}

// A part past its own time limit counts as done although it never reached
// its goal.
TEST_F(MissionsTest, CompositeCountsAPartPastItsTimeLimitAsCompleted) {
  logic::CompositeMission composite;
  auto served = std::make_shared<logic::ServedCustomersMission>(5);
  served->set_time_limit(3);
  composite.add(served);
  // Three steps bring the part to its limit of 3 s but not past it; the fourth takes it to 4 s.
  for (int step = 0; step < 3; ++step) composite.update(1);
  EXPECT_FALSE(composite.is_completed());
  composite.update(1);
  EXPECT_TRUE(composite.is_completed());
  EXPECT_FALSE(served->is_completed());
}

// Hands the game just a seller and the given mission, with no parameters, buildings or waves.
class MissionCreator : public logic::GameCreator {
 public:
  explicit MissionCreator(std::shared_ptr<logic::MissionBase> mission) : mission_(std::move(mission)) {}
  void on_create(logic::GameSetup& setup) override {
    setup.set_seller(std::make_shared<logic::Seller>());
    setup.set_mission(mission_);
  }

 private:
  std::shared_ptr<logic::MissionBase> mission_;
};

TEST(MissionGameTest, AMissionWithoutTasksEndsTheGameAtItsFirstStep) {
  logic::Game game;
  MissionCreator creator(std::make_shared<logic::TookItemsMission>(nullptr, 0));
  game.start(creator);
  game.update(0.1f);
  // Leaves room for more than the two expected actions; take_actions returns how many it took, and
  // the resize cuts the rest. The size is asserted before batch[1] is read.
  std::vector<logic::GameAction> batch(8);
  batch.resize(static_cast<std::size_t>(game.take_actions(batch.data(), 8)));
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[1].kind(), logic::game_over);
}

}  // namespace
