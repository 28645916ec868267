// The open lounges: the effect and cue over a lounge free again (checked
// twice a second), and the reminder when many lounges stay free.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../characters/character_fixtures.hpp"
#include "../characters/loader_fixture.hpp"
#include "animation/animation_files.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "gui/cue_recorder.hpp"
#include "gui/renderers/OpenLoungesReminderRenderer.hpp"
#include "gui/renderers/OpenLoungesRenderer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/GameAction.hpp"
#include "logic/customers_fixture.hpp"
#include "support/TempFolder.hpp"

namespace corva::tidewell::gui {
namespace {

// Cues are counted by this path, so it has to match the sound path in the skin below with data/ in
// front.
const std::string cue_file = "data/Sounds/open.wav";

// The reminder text is pasted in as attributes, so a test can change a setting or leave it out.
std::string lounges_skin(const std::string& reminder) {
  return "<game><open-lounges><animation path=\"open.a3d\"/><offset offset=\"5; -30\"/></open-lounges>"
         "<open-lounges-reminder " + reminder + "/>"
         "<sounds><open-lounge-appeared path=\"Sounds/open.wav\"/></sounds></game>";
}

// A level of three lounges, all free when it starts.
class OpenLoungesTest : public loader_test::LoaderTest {
 protected:
  // Loads the skin and writes the animation before starting the game, so both are in place when a
  // test creates its renderer. The animation lasts one second, which sets how long an effect
  // stays.
  explicit OpenLoungesTest(const std::string& reminder = "open_lounges_percent=\"0.5\" remind_time=\"3\"")
      : LoaderTest(lounges_skin(reminder)) {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    test_support::write_file("data/open.a3d", kite::a3d::animation_file(*character_test::clock(1.0f)));
    for (float x : {100.0f, 200.0f, 300.0f}) {
      auto lounge = std::make_shared<logic::Building>(logic::building_lounge, "lounge", 0);
      lounge->set_position(x, 400.0f);
      level.buildings.push_back(lounge);
    }
    game.start(level);
    frame();
  }

  // Passes the waiting actions through the game once. The buffer is sized from the current count,
  // and only the number really taken is processed.
  void frame() {
    std::vector<logic::GameAction> actions(game.actions_count());
    const int taken = game.take_actions(actions.data(), static_cast<int>(actions.size()));
    game.process_actions(actions.data(), taken);
  }

  const std::shared_ptr<logic::Building>& lounge(int i) const { return level.buildings[static_cast<std::size_t>(i)]; }
  // Taking and freeing flip the ready flag directly, so no customer has to walk through the level.
  void take(int i) { lounge(i)->clear_ready(); }
  void free(int i) { lounge(i)->set_ready(); }

  int cues() const { return recorder.count(cue_file); }

  customers_test::TestLevel level;
  logic::Game game;
  gui_test::CueRecorder recorder;
};

class OpenLoungesRendererTest : public OpenLoungesTest {
 protected:
  // The small tolerance absorbs rounding in the summed steps, so 0.5 s gives exactly five updates
  // and not a sixth.
  void run(OpenLoungesRenderer& renderer, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) renderer.update(0.1f);
  }
};

TEST_F(OpenLoungesRendererTest, LoungesFreeAtTheStartGetNoEffectUntilTakenAndFreedAgain) {
  OpenLoungesRenderer renderer(game);
  run(renderer, 1.0f);
  EXPECT_EQ(renderer.effect_count(), 0);
  // The half second after this lets a check see the lounge taken; only the change from taken to
  // free is announced.
  take(1);
  run(renderer, 0.5f);
  free(1);
  run(renderer, 0.5f);
  EXPECT_EQ(renderer.effect_count(), 1);
  EXPECT_EQ(cues(), 1);
  // Still free: no second announcement; the effect plays its second and goes.
  run(renderer, 1.5f);
  EXPECT_EQ(renderer.effect_count(), 0);
  EXPECT_EQ(cues(), 1);
}

TEST_F(OpenLoungesRendererTest, FreedAndTakenWithinOneCheckGoesUnannounced) {
  OpenLoungesRenderer renderer(game);
  take(0);
  run(renderer, 0.5f);
  free(0);
  // These 0.2 s stay short of the next half-second check, so the lounge is taken again before its
  // free state is seen.
  renderer.update(0.2f);
  take(0);
  run(renderer, 0.5f);
  EXPECT_EQ(renderer.effect_count(), 0);
  EXPECT_EQ(cues(), 0);
}

TEST_F(OpenLoungesRendererTest, TwoLoungesFreedInOneCheckGetTwoEffectsAndCues) {
  OpenLoungesRenderer renderer(game);
  take(0);
  take(2);
  run(renderer, 0.5f);
  // Freed in the opposite order to the taking; each lounge still gets its own effect and cue.
  free(2);
  free(0);
  run(renderer, 0.5f);
  EXPECT_EQ(renderer.effect_count(), 2);
  EXPECT_EQ(cues(), 2);
}

class OpenLoungesReminderTest : public OpenLoungesTest {
 protected:
  explicit OpenLoungesReminderTest(const std::string& reminder = "open_lounges_percent=\"0.5\" remind_time=\"3\"")
      : OpenLoungesTest(reminder) {
    // Created in the constructor body, after the base class has loaded the skin and started the
    // game it reads.
    reminder_ = std::make_unique<OpenLoungesReminderRenderer>(game);
    reminder_->set_on_remind([this] { ++reminders; });
  }

  // Sends the action that sets the reminder's checks going. Both buildings are null, so the
  // reminder must react without looking at them.
  void customer_wants_to_leave() {
    auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
    reminder_->on_game_action(logic::make_game_action_customer_wants_to_leave(customer, nullptr, nullptr, 0, 0));
  }

  // Whole seconds in steps of a tenth.
  void run(float seconds) {
    // Adding a half before the cast rounds to the nearest step; otherwise a product just under 28
    // for 2.8 s would lose one.
    for (int step = 0; step < static_cast<int>(seconds * 10.0f + 0.5f); ++step) reminder_->update(0.1f);
  }

  std::unique_ptr<OpenLoungesReminderRenderer> reminder_;
  int reminders = 0;
};

TEST_F(OpenLoungesReminderTest, ReadsItsSettingsAndWaitsForTheFirstCustomerWhoWantsToLeave) {
  EXPECT_FLOAT_EQ(reminder_->open_lounges_percent(), 0.5f);
  EXPECT_FLOAT_EQ(reminder_->remind_time(), 3.0f);
  // All three lounges are free and ten seconds exceed the remind time, so only the absent action
  // holds the reminder back.
  run(10.0f);
  EXPECT_EQ(reminders, 0);
  EXPECT_FALSE(reminder_->is_reminding());
}

// The check after a second starts the wait; the wait of three seconds ends
// with the reminder; then checks start again.
TEST_F(OpenLoungesReminderTest, RemindsAfterItsTimeWhileEnoughLoungesStandFree) {
  customer_wants_to_leave();
  run(1.0f);
  EXPECT_TRUE(reminder_->is_reminding());
  // Stops 0.2 s before the three-second wait ends; the next 0.3 s carries it past the end.
  run(2.8f);
  EXPECT_EQ(reminders, 0);
  run(0.3f);
  EXPECT_EQ(reminders, 1);
  EXPECT_FALSE(reminder_->is_reminding());
  // One second to the next check plus three of waiting make four, enough for exactly one more
  // reminder.
  run(4.0f);
  EXPECT_EQ(reminders, 2);
}

TEST_F(OpenLoungesReminderTest, AWaitWhoseConditionStopsHoldingEndsWithoutReminder) {
  customer_wants_to_leave();
  run(1.0f);
  take(0);
  take(1);  // one of three free: under half
  run(3.0f);
  EXPECT_EQ(reminders, 0);
  EXPECT_FALSE(reminder_->is_reminding());
  run(5.0f);
  EXPECT_EQ(reminders, 0);
  // Two of three free is above half again. The four seconds cover a new check and a full new wait,
  // so nothing is carried over from the wait that was dropped.
  free(1);
  run(4.0f);
  EXPECT_EQ(reminders, 1);
}

class OpenLoungesReminderWithoutWaitTest : public OpenLoungesReminderTest {
 protected:
  // A percent of 1 asks for all three lounges, and a remind time of 0 leaves no wait between the
  // check and the reminder.
  OpenLoungesReminderWithoutWaitTest() : OpenLoungesReminderTest("open_lounges_percent=\"1\" remind_time=\"0\"") {}
};

// A remind time of 0 used to leave the reminder waiting for good.
TEST_F(OpenLoungesReminderWithoutWaitTest, RemindsAtTheCheckThatFindsTheLoungesFree) {
  customer_wants_to_leave();
  run(1.0f);
  EXPECT_EQ(reminders, 1);
  EXPECT_FALSE(reminder_->is_reminding());
  // Two of three is under the full share, so the checks in the next three seconds must stay
  // silent.
  take(0);  // no longer all free
  run(3.0f);
  EXPECT_EQ(reminders, 1);
}

class OpenLoungesReminderAnyPercentTest : public OpenLoungesReminderTest {
 protected:
  // Leaves the percent out of the skin so that its default applies.
  OpenLoungesReminderAnyPercentTest() : OpenLoungesReminderTest("remind_time=\"1\"") {}
};

// A percent of 0 (the default) compares the free count with 0: it always holds.
TEST_F(OpenLoungesReminderAnyPercentTest, APercentOfZeroHoldsWithNoLoungeFree) {
  for (int i = 0; i < 3; ++i) take(i);
  customer_wants_to_leave();
  // One second to the check and one of waiting: the reminder is due right at the end of this run.
  run(2.0f);
  EXPECT_EQ(reminders, 1);
}

}  // namespace
}  // namespace corva::tidewell::gui
