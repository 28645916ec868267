// The click chain's level over time: the rise by links, the pause and the
// fall, the stages it reports, the breaks and tuning that would stall it.
#include "gui/controllers/ClickChainAnimationController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "desktop_listener_fixture.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace logic = corva::tidewell::logic;
using corva::tidewell::gui::ClickChainAnimationController;
using Changes = std::vector<std::pair<int, int>>;

// Stages at 0.5 and 1.0 with their falls, four links to the top.
const std::string two_stages =
    "<stage. percent=\"0.5\" speed_down=\"0.1\"/><stage. percent=\"1.0\" speed_down=\"0.2\"/>";
// One link is worth 1/4 of the level. At a rise of 2 a second it takes 0.125 s, and the full chain
// takes 0.5 s. The pause before the fall is 3 s. Most run times in the tests come from these
// numbers.
const std::string four_links = "n_steps=\"4\" speed_up=\"2\" animate_down_delay=\"3\"";

class ClickChainControllerTest : public listener_test::DesktopListenerTest {
 protected:
  ClickChainControllerTest() { sample.log_in("Ann"); }

  // A controller over the tuning, with its callbacks recorded.
  void make(const std::string& stages, const std::string& tuning = four_links) {
    // The tuning goes through a real file and is loaded before the controller is created, so that
    // the new controller finds it. A second call replaces the controller but leaves the recorded
    // changes and counts as they are.
    const std::string file = folder.file("common.xml");
    test_support::write_file(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><game>"
                                   "<click-chain-animation-controller><stages " + tuning + ">" + stages +
                                   "</stages></click-chain-animation-controller></game></root>\n");
    corva::kite::property_manager_registry()->load(corva::kite::common_property_manager_id, file);
    chain = std::make_shared<ClickChainAnimationController>(sample.session);
    chain->set_stage_changed_callback([this](int from, int to) { changes.emplace_back(from, to); });
    chain->set_step_added_callback([this] { ++added; });
    chain->set_chain_broken_callback([this] { ++broken; });
  }

  // Steps of 1/64 s are exact in binary, so the levels add up without drift. Stopping half a step
  // early keeps rounding from adding a frame: 0.0625 s is exactly 4 updates.
  void run(float seconds, float dt = 1.0f / 64) {
    for (float t = 0; t < seconds - dt / 2; t += dt) chain->update(dt);
  }

  // No time passes between the links, so they queue up and the level climbs through them during
  // later updates.
  void links(int n) {
    for (int i = 0; i < n; ++i) chain->add_step();
  }

  session_test::SampleSession sample;
  test_support::TempFolder folder;
  std::shared_ptr<ClickChainAnimationController> chain;
  // Pairs of stage indexes, from and to, in the order they were reported.
  Changes changes;
  int added = 0;
  int broken = 0;
};

TEST_F(ClickChainControllerTest, LinksRaiseTheLevelOneStepAtATimeAndReportTheStage) {
  make(two_stages);
  links(1);
  // Four frames of 1/64 s at 2 a second raise the level by 0.125, half of one link's step; the
  // next four complete it at 0.25.
  run(0.0625f);
  EXPECT_FLOAT_EQ(chain->level(), 0.125f);
  run(0.0625f);
  EXPECT_FLOAT_EQ(chain->level(), 0.25f);
  run(0.5f);
  EXPECT_FLOAT_EQ(chain->level(), 0.25f) << "one link, one step";
  links(3);
  // Three links are waiting, but 0.125 s is time for one step only. It takes the level from 0.25
  // to 0.5, where the second stage begins.
  run(0.125f);
  EXPECT_FLOAT_EQ(chain->level(), 0.5f);
  EXPECT_EQ(changes, (Changes{{0, 1}}));
  EXPECT_EQ(chain->stage_position(), 1);
  run(0.25f);
  EXPECT_FLOAT_EQ(chain->level(), 1.0f);
  EXPECT_EQ(chain->stage_position(), 1) << "the top lies in the last stage";
  EXPECT_EQ(added, 4);
  EXPECT_EQ(chain->chain_length(), 4);
}

TEST_F(ClickChainControllerTest, AfterThePauseTheLevelFallsAtItsStagesSpeedToZero) {
  make(two_stages);
  links(3);
  run(0.375f);
  ASSERT_FLOAT_EQ(chain->level(), 0.75f);
  run(2.9f);
  EXPECT_FLOAT_EQ(chain->level(), 0.75f) << "still within the pause";
  // The pause ends somewhere inside this run, so its drop cannot be measured. The level after it
  // is the starting point for a run that lies wholly in the fall.
  run(0.25f);
  const float high = chain->level();
  ASSERT_LT(high, 0.75f);
  run(0.25f);
  EXPECT_NEAR(high - chain->level(), 0.2f * 0.25f, 1e-4f) << "the upper stage falls at 0.2 a second";
  while (chain->level() >= 0.45f) run(0.25f);
  // The loop stops below 0.45 and not at 0.5, so the next quarter second lies entirely in the
  // lower stage: a drop of 0.025 instead of 0.05.
  const float low = chain->level();
  run(0.25f);
  EXPECT_NEAR(low - chain->level(), 0.1f * 0.25f, 1e-4f) << "below 0.5 the fall slows to 0.1";
  EXPECT_EQ(changes, (Changes{{0, 1}, {1, 0}}));
  run(10);
  EXPECT_EQ(chain->level(), 0.0f);
  EXPECT_EQ(broken, 0) << "a fall breaks nothing";
}

TEST_F(ClickChainControllerTest, ALinkDuringTheFallRisesFromWhereTheLevelStands) {
  make(two_stages);
  links(2);
  // Rise, pause and one second of fall: two links reach 0.5 in 0.25 s, the level rests for 3 s and
  // then sinks to about 0.4.
  run(0.25f + 3.0f + 1.0f);
  const float fallen = chain->level();
  ASSERT_LT(fallen, 0.5f);
  links(1);
  // One frame more than the 8 the step needs. The level must stop at exactly one link above where
  // it was caught.
  run(0.125f + 1.0f / 64);
  EXPECT_FLOAT_EQ(chain->level(), fallen + 0.25f);
  run(1.0f);
  EXPECT_FLOAT_EQ(chain->level(), fallen + 0.25f) << "a new pause before the next fall";
}

TEST_F(ClickChainControllerTest, ADisabledChainIgnoresLinks) {
  make(two_stages);
  chain->set_enabled(false);
  links(2);
  run(1);
  EXPECT_EQ(chain->level(), 0.0f);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(chain->chain_length(), 0);
}

TEST_F(ClickChainControllerTest, ARejectionOrAnUnhappyDepartureBreaksTheChain) {
  logic::GameParameters parameters;
  parameters.mood_thresholds = {0.25f, 0.5f, 0.75f, 0.875f, 1.0f};
  game.set_parameters(parameters);
  const auto happy = add_customer(logic::customer_woman, 8);
  const auto scared = add_customer(logic::customer_woman, 8);
  scared->scare();
  const auto unhappy = add_customer(logic::customer_woman, 8);
  unhappy->add_patience(-8);
  struct Case {
    const char* name;
    logic::GameAction action;
    bool breaks;
  };
  const Case cases[] = {
      {"rejected item", logic::make_game_action_customer_reject_item(happy), true},
      {"scared leaver", logic::make_game_action_customer_wants_to_leave(scared, nullptr, nullptr, 0, 1), true},
      {"dissatisfied leaver", logic::make_game_action_customer_wants_to_leave(unhappy, nullptr, nullptr, 0, 1), true},
      {"happy leaver", logic::make_game_action_customer_wants_to_leave(happy, nullptr, nullptr, 1, 1), false},
  };
  make(two_stages);
  for (const Case& c : cases) {
    links(3);
    run(0.5f);
    // Forgets the changes made while climbing, so anything recorded afterwards comes from the
    // action or the time after it.
    changes.clear();
    broken = 0;
    chain->on_game_action(c.action);
    EXPECT_EQ(broken, c.breaks ? 1 : 0) << c.name;
    EXPECT_EQ(chain->level() == 0.0f, c.breaks) << c.name;
    EXPECT_EQ(chain->chain_length() == 0, c.breaks) << c.name;
    run(0.5f);
    EXPECT_TRUE(changes.empty()) << c.name << ": a break is not a stage change";
    // A happy leaver keeps the chain going, so a rejection clears it here and any following case
    // would start from zero.
    if (!c.breaks) chain->on_game_action(cases[0].action);
  }
}

TEST_F(ClickChainControllerTest, ABreakWithoutLinksCallsNothingAndDropsQueuedLinks) {
  make(two_stages);
  // There is no chain yet, so the same action that breaks one later must not call the callback.
  chain->on_game_action(logic::make_game_action_customer_reject_item(add_customer()));
  EXPECT_EQ(broken, 0);
  links(4);
  // Time for one step of the four; three links are still waiting when the break comes.
  run(0.125f);
  chain->on_game_action(logic::make_game_action_customer_reject_item(add_customer()));
  EXPECT_EQ(broken, 1);
  // The three waiting links would need only 0.375 s, so a rise that survived the break would show
  // by now.
  run(2);
  EXPECT_EQ(chain->level(), 0.0f) << "the queued links went with the chain";
}

// The table is ordered by level: the position counts stages below, whatever
// their numbers; two stages at one level keep the lower number.
TEST_F(ClickChainControllerTest, StagePositionFollowsTheLevelOrderOfTheStages) {
  make("<stage. percent=\"1.0\" speed_down=\"0.1\"/><stage. percent=\"0.5\" speed_down=\"0.1\"/>"
       "<stage. percent=\"0.5\" speed_down=\"0.1\"/>");
  EXPECT_EQ(chain->stage_position(), 0);
  links(2);
  run(0.25f);
  ASSERT_FLOAT_EQ(chain->level(), 0.5f);
  EXPECT_EQ(chain->stage_position(), 1) << "a level at a stage's percent lies in the next stage";
  // The stage at 1.0 is number 1 and the first one at 0.5 is number 2. Starting from index 0, the
  // chain moves to index 1 for the lower stage and back to 0 when it reaches 0.5.
  EXPECT_EQ(changes, (Changes{{0, 1}, {1, 0}})) << "indexes are the stage numbers less one";
}

// Tuning that would stall the chain or leave it without a stage.
TEST_F(ClickChainControllerTest, BadTuningKeepsTheChainMoving) {
  struct Case {
    const char* name;
    std::string tuning;
    std::string stages;
    // With no steps, one link fills the whole level; with no rise speed, it still has to complete
    // its quarter within the second.
    float level_after_link;
  };
  const Case cases[] = {
      {"no steps", "n_steps=\"0\" speed_up=\"2\" animate_down_delay=\"1\"", two_stages, 1.0f},
      {"no rise speed", "n_steps=\"4\" speed_up=\"0\" animate_down_delay=\"1\"", two_stages, 0.25f},
      {"no stages", "n_steps=\"4\" speed_up=\"2\" animate_down_delay=\"1\"", "", 0.25f},
  };
  for (const Case& c : cases) {
    make(c.stages, c.tuning);
    links(1);
    run(1.0f);
    EXPECT_FLOAT_EQ(chain->level(), c.level_after_link) << c.name;
    // In the first case the fall from 1.0 takes 2.5 s to 0.5 at 0.2 a second and 5 s more at 0.1,
    // so 20 s leave a wide margin after the pause of 1 s.
    run(20);
    EXPECT_EQ(chain->level(), 0.0f) << c.name << ": the rise ended and the level fell";
    EXPECT_EQ(chain->stage_position(), 0) << c.name;
  }
}

TEST_F(ClickChainControllerTest, TimeRunningBackwardsChangesNothing) {
  make(two_stages);
  links(1);
  // Half a second into the fall, so the level is moving when the negative time comes and a wrong
  // sign would lift it.
  run(0.125f + 3.5f);
  const float level = chain->level();
  chain->update(-10.0f);
  EXPECT_EQ(chain->level(), level);
}

}  // namespace
