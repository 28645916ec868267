// The idle animation controllers: when their timers run out and in which
// state the character plays its idle action, and the delays' settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationController.hpp"
#include "gui/characters/CleaningWomanFakeAnimationController.hpp"
#include "gui/characters/CustomerFakeAnimationController.hpp"
#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/RescuerFakeAnimationController.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/characters/walk_fixture.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "logic/Building.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Rescuer.hpp"
#include "session/sample_session.hpp"

namespace {

using namespace corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using character_test::ScriptedWalk;

class FakeAnimationControllersTest : public loader_test::LoaderTest {
 protected:
  // The delays are written to configuration that outlives the test, so it is reset here to keep
  // them from reaching the next one.
  ~FakeAnimationControllersTest() override { session_test::reset_configuration(); }

  // Call this before making the idle controller: the rescuer's and cleaning woman's timers already
  // hold a delay drawn from these settings when construction ends.
  static void delays(const std::string& character, float min, float max) {
    session_test::configure("game/@" + character + "_fake_animation_random_time_min", min);
    session_test::configure("game/@" + character + "_fake_animation_random_time_max", max);
  }

  SubjectActionController actions{nullptr};
};

TEST_F(FakeAnimationControllersTest, AStandingRescuerIdlesAtEachExpiryAndAThrowingOneWaitsForTheNext) {
  delays("rescuer", 2.0f, 2.0f);
  ScriptedWalk walk;
  const auto rescuer = walk.put_on(std::make_shared<logic::Rescuer>());
  const auto animation = std::make_shared<RescuerAnimationController>(rescuer);
  // The idle controller is handed only the rescuer, so the animation controller whose action it
  // changes is attached to the walk's property first.
  walk.property->set_animation_controller(animation);
  RescuerFakeAnimationController idle(actions, rescuer);
  EXPECT_FLOAT_EQ(idle.timer(), 2.0f) << "min equal to max";

  animation->set_action(rescuer_action_throw);
  // An update of exactly the remaining time counts as an expiry: 2.0 - 2.0 leaves nothing, and the
  // timer is filled again at once.
  idle.update(2.0f);
  EXPECT_EQ(animation->action(), rescuer_action_throw) << "busy: nothing played";
  EXPECT_FLOAT_EQ(idle.timer(), 2.0f) << "a new delay all the same";

  animation->reset_action();
  // 1.5 of the 2 seconds pass without effect. The 0.5 that follows completes the delay, and only
  // then does the action change from stand to fake.
  idle.update(1.5f);
  EXPECT_EQ(animation->action(), rescuer_action_stand);
  idle.update(0.5f);
  EXPECT_EQ(animation->action(), rescuer_action_fake);
  EXPECT_TRUE(actions.has_action(rescuer));
  EXPECT_FALSE(idle.is_finished());
}

TEST_F(FakeAnimationControllersTest, DelaySettingsThatAreNotPositiveAndOrderedFallBackToTheDefaults) {
  ScriptedWalk walk;
  const auto woman = walk.put_on(std::make_shared<logic::CleaningWoman>());
  walk.property->set_animation_controller(std::make_shared<CleaningWomanAnimationController>(woman));
  const struct {
    float min, max;
  } bad[] = {{0.0f, 0.0f}, {-1.0f, 5.0f}, {5.0f, 2.0f}, {-3.0f, -1.0f}};
  // The pairs are both zero, a negative minimum, a minimum above the maximum, and both negative.
  // The delay is random, so the checks can only hold it to the default range of 3 to 15 seconds.
  for (const auto& pair : bad) {
    delays("cleaning_woman", pair.min, pair.max);
    CleaningWomanFakeAnimationController idle(actions, woman);
    EXPECT_GE(idle.timer(), 3.0f) << pair.min << " " << pair.max;
    EXPECT_LE(idle.timer(), 15.0f) << pair.min << " " << pair.max;
  }
  // This valid range lies wholly below the default minimum of 3, so a timer within it must come
  // from the settings.
  delays("cleaning_woman", 0.5f, 1.0f);
  CleaningWomanFakeAnimationController idle(actions, woman);
  EXPECT_GE(idle.timer(), 0.5f);
  EXPECT_LE(idle.timer(), 1.0f);
}

TEST_F(FakeAnimationControllersTest, ACustomersTimerRunsFromItsLoungeVisitUntilAnyoneLeavesABuilding) {
  delays("customer", 4.0f, 4.0f);
  const auto customer = std::make_shared<logic::Customer>(logic::customer_woman);
  const auto other = std::make_shared<logic::Customer>(logic::customer_woman);
  const auto lounge = std::make_shared<logic::Building>(logic::building_lounge, "lounge", 0);
  const auto bar = std::make_shared<logic::Building>(logic::building_food, "bar", 0);
  CustomerFakeAnimationController idle(actions, customer);
  EXPECT_FLOAT_EQ(idle.timer(), 0.0f) << "stopped at first";

  // The steps run in order on one controller. A visit to the bar, or another customer's visit to
  // the lounge, leaves the timer stopped; the customer's own lounge visit sets it to 4; and the
  // other customer leaving the bar puts it back to 0.
  const struct {
    logic::GameAction action;
    float timer;
  } steps[] = {
      {logic::make_game_action_customer_visit_building(customer, bar), 0.0f},
      {logic::make_game_action_customer_visit_building(other, lounge), 0.0f},
      {logic::make_game_action_customer_visit_building(customer, lounge), 4.0f},
      {logic::make_game_action_customer_left_building(other, bar), 0.0f},
  };
  for (const auto& step : steps) {
    idle.on_game_action(step.action);
    EXPECT_FLOAT_EQ(idle.timer(), step.timer) << step.action;
  }

  // Outside a game the customer visits nothing: the expiry plays nothing.
  idle.on_game_action(logic::make_game_action_customer_visit_building(customer, lounge));
  // The last step stopped the timer, so the lounge visit just above has to start it again for this
  // update to reach an expiry. A new delay of 4 follows although no action was played.
  idle.update(4.0f);
  EXPECT_FALSE(actions.has_action(customer));
  EXPECT_FLOAT_EQ(idle.timer(), 4.0f);
}

TEST_F(FakeAnimationControllersTest, AControllerIsFinishedOnceItsCharacterIsGone) {
  auto rescuer = std::make_shared<logic::Rescuer>();
  RescuerFakeAnimationController idle(actions, rescuer);
  EXPECT_FALSE(idle.is_finished());
  // This drops the test's only reference. The controller can report itself finished only if it
  // does not keep the rescuer alive.
  rescuer.reset();
  EXPECT_TRUE(idle.is_finished());
  // Updating must stay harmless after the character has gone, even with a large time step.
  EXPECT_NO_THROW(idle.update(100.0f));
}

}  // namespace
