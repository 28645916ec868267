// The campaign map's controls over the sample campaign: the level markers
// (their states by the player's progress, the fading of unreachable
// levels, the current level's marker, the gold shine cycle) and the
// progress decorations (settled steps, the reveal of a newly reached step).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/animation_files.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/Control.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/controls/CampaignMarkerState.hpp"
#include "gui/controls/CampaignProgressControl.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
using corva::tidewell::gui::CampaignLevelMarkersControl;
using corva::tidewell::gui::CampaignMarkerState;
using corva::tidewell::gui::CampaignProgressControl;
using State = CampaignMarkerState;

// A 40 × 30 rectangle that lasts the given seconds (its texture file is left out).
std::string rectangle_lasting(float seconds) {
  // The time of the second key sets the animation's length. Both keys hold position 0 0 0, so the
  // rectangle stays still, and only the length differs between the files built from this text. For
  // 0.5 the key reads "key 0.500000 0 0 0"; for 0 both keys fall on time 0.
  const std::string end = std::to_string(seconds);
  return "animation {\n object {\n  render_mode 0\n  mesh {\n   vertex 0 0 0 0 0 0\n   vertex 40 0 0 1 0 0\n"
         "   vertex 0 -30 0 0 1 0\n   vertex 40 -30 0 1 1 0\n   indices 0 1 2 2 1 3\n  }\n"
         "  material {\n   map {\n    texture a.png\n   }\n  }\n"
         "  transformation {\n   position_track {\n    key 0 0 0 0\n    key " +
         end + " 0 0 0\n   }\n  }\n }\n}\n";
}

void write_animation(const std::string& path, float seconds) {
  // The description text holds a single animation block, so front() takes the whole of it.
  const auto built = a3dtool::build_animation(a3dtool::parse_description(rectangle_lasting(seconds)).front());
  test_support::write_file(path, corva::kite::a3d::animation_file(*built.animation));
}

// --- markers -----------------------------------------------------------------

std::string marker_slots(const std::string& beach, int count) {
  // Slot i stands at x = 100 + 50 * i and y = 200, so slot 2 is at (200, 200). The expected
  // position of the current marker rests on these numbers.
  std::string slots = "<" + beach + ">";
  for (int i = 0; i < count; ++i)
    slots += "<slot-" + std::to_string(i) + " position=\"" + std::to_string(100 + 50 * i) + "; 200\"/>";
  return slots + "</" + beach + ">";
}

// The timings and steps here are the source of the numbers the marker tests expect. Alpha falls by
// 0.25 per unreachable level, a new gold marker starts every 0.2 s, and a cycle ends 0.3 + 0.5 =
// 0.8 s after the last one has started.
std::string markers_skin() {
  std::string markers;
  // Every state gets an entry pointing at the same file, so the tests tell markers apart by their
  // state and not by their picture.
  for (const char* state : {"complete", "complete-gold", "available", "not-available", "locked"})
    markers += std::string("<") + state + " path=\"marker.a3d\"/>";
  return "<campaign-level-markers alpha_step=\"0.25\" complete_gold_update_delay=\"0.2\""
         " complete_gold_start_delay=\"0.3\" complete_gold_reflect_time=\"0.5\">"
         "<markers>" +
         markers +
         "</markers><current-marker path=\"current.a3d\" offset=\"-5; -40\"/><slots>" +
         marker_slots("driftwood-cove", 5) + marker_slots("lantern-bay", 4) + "</slots></campaign-level-markers>";
}

// Holds a markers control over a skin with five slots for the first beach and four for the second.
// A test changes the sample campaign first and then calls rebuild(), which makes the markers for
// the campaign as it stands at that moment.
class CampaignMarkersTest : public desktop_test::LevelAssemblyTest {
 protected:
  CampaignMarkersTest() : LevelAssemblyTest({}, markers_skin()) {
    // Both files last 1 s and hold the 40 by 30 rectangle, which is where the expected button size
    // comes from.
    write_animation("data/marker.a3d", 1.0F);
    write_animation("data/current.a3d", 1.0F);
    corva::kite::property_manager_registry()->load(corva::kite::common_property_manager_id,
                                                   sample.content_folder() + "/skin-properties.xml");
    parent.set_dimensions({1024, 768});
    markers = std::make_unique<CampaignLevelMarkersControl>(parent, session());
  }

  std::string beach_id(unsigned index) { return session().beach_at(index)->id(); }
  std::string level_id(unsigned beach, unsigned level) { return session().level(beach_id(beach), level).level_id(); }

  // Marks a level of the first beach as passed. The level state and the result are stored
  // separately, and both are needed: the state makes the level count as passed, the result decides
  // between the complete and the complete-gold marker.
  void pass(unsigned level, bool gold) {
    sample.campaign()->set_level_state(beach_id(0), level_id(0, level), core::level_state_passed);
    const auto result = gold ? core::level_result_gold_time : core::level_result_completed;
    sample.campaign()->set_level_result(beach_id(0), level_id(0, level),
                                        std::make_shared<core::CampaignLevelResult>(result));
  }

  // The states in the order the markers were built. Comparing the whole vector checks the number
  // of markers along with each state.
  std::vector<State> states() const {
    std::vector<State> out;
    for (const auto& marker : markers->built_markers()) out.push_back(marker.state);
    return out;
  }
  std::vector<float> alphas() const {
    std::vector<float> out;
    for (const auto& marker : markers->built_markers()) out.push_back(marker.alpha);
    return out;
  }

  // Declared before the markers, so it is destroyed after them: the control is made with a
  // reference to this parent.
  corva::kite::Control parent;
  // Made once the properties it reads are loaded.
  std::unique_ptr<CampaignLevelMarkersControl> markers;
};

TEST_F(CampaignMarkersTest, StatesFollowThePlayersLevelsAndTheCurrentMarkerStandsOnTheNextLevel) {
  // Level 0 is passed with gold and level 1 without. Level 2 is then the next to play, and levels
  // 3 and 4 cannot be reached yet.
  pass(0, true);
  pass(1, false);
  markers->rebuild();
  EXPECT_EQ(states(), (std::vector<State>{State::complete_gold, State::complete, State::available,
                                          State::not_available, State::not_available}))
      << "the level after a pass is playable even while locked; lantern bay is locked and has none";
  // An ASSERT, because the pointer is dereferenced below and a null would crash the test program
  // instead of failing this test.
  ASSERT_NE(markers->current_marker(), nullptr);
  // Compares addresses: the current marker is the third marker's own button, not another button
  // placed over it.
  EXPECT_EQ(markers->current_marker(), markers->built_markers()[2].button.get());
  EXPECT_EQ(markers->current_marker()->position(), (corva::math::Point2<int>{200, 200}));
  // The animation stands at the slot plus the skin's offset: 200 - 5 = 195 and 200 - 40 = 160.
  const auto at = markers->current_marker_animation().position();
  EXPECT_EQ(at.x, 195.0F);
  EXPECT_EQ(at.y, 160.0F);
  EXPECT_FALSE(markers->built_markers()[0].button->is_enabled()) << "only playable markers take clicks";
  EXPECT_TRUE(markers->built_markers()[2].button->is_enabled());
  EXPECT_EQ(markers->built_markers()[2].button->dimensions(), (corva::math::Dimensions2<int>{40, 30}));
}

// With every level locked there is nothing to play, so all five markers are not available and no
// level is current.
TEST_F(CampaignMarkersTest, UnreachableLevelsFadeStepByStepAndAFirstLockedLevelIsNotAvailable) {
  for (unsigned level = 0; level < 5; ++level)
    sample.campaign()->set_level_state(beach_id(0), level_id(0, level), core::level_state_locked);
  markers->rebuild();
  EXPECT_EQ(states(), std::vector<State>(5, State::not_available));
  // The first unreachable level keeps full alpha and each later one loses another 0.25, so the
  // fifth reaches exactly 0. Quarters are exact in binary, which is why plain equality works here.
  EXPECT_EQ(alphas(), (std::vector<float>{1.0F, 0.75F, 0.5F, 0.25F, 0.0F}));
  EXPECT_EQ(markers->current_marker(), nullptr);
}

TEST_F(CampaignMarkersTest, EveryReachedBeachGetsItsMarkersAndALockedOneNone) {
  // The beach states are set directly, without passing any level, so the number of markers depends
  // on the beaches alone.
  sample.campaign()->set_beach_state(beach_id(0), core::beach_state_complete);
  sample.campaign()->set_beach_state(beach_id(1), core::beach_state_open);
  markers->rebuild();
  EXPECT_EQ(markers->built_markers().size(), session().levels_size(beach_id(0)) + session().levels_size(beach_id(1)));
  // Only the second beach is locked again. The count must drop back to the first beach's levels,
  // which would fail if rebuild() added to the earlier markers.
  sample.campaign()->set_beach_state(beach_id(1), core::beach_state_locked);
  markers->rebuild();
  EXPECT_EQ(markers->built_markers().size(), session().levels_size(beach_id(0))) << "a rebuild replaces them all";
}

// Adds up the clock over the whole test: 0.1, 0.2, 0.4, 0.6, 1.0, 1.4 and 1.6 s. The three gold
// markers start at 0.2, 0.4 and 0.6 s, and the cycle starts over at 0.6 + 0.8 = 1.4 s.
TEST_F(CampaignMarkersTest, GoldMarkersShineInTurnAndTheCycleStartsOver) {
  pass(0, true);
  pass(1, true);
  pass(2, true);
  markers->rebuild();
  // No rebuild() may come after this line in the test, since it would replace the markers read
  // through this name.
  const auto& gold = markers->built_markers();
  ASSERT_EQ(gold.size(), 5u);
  // Advances the control and returns how many gold markers shine after it, so each line below is
  // one step of the clock.
  const auto step = [&](float dt) {
    markers->update(dt);
    return markers->shining_count();
  };
  EXPECT_EQ(step(0.1F), 0u);
  EXPECT_EQ(step(0.1F), 1u) << "the first shines at 0.2 s";
  EXPECT_EQ(step(0.2F), 2u);
  EXPECT_EQ(step(0.2F), 3u) << "the third at 0.6 s";
  EXPECT_GT(gold[0].button->time(), 0.0F);
  // At 1.0 s only 0.4 s of the closing 0.8 s have passed, so all three still count as shining.
  EXPECT_EQ(step(0.4F), 3u);
  EXPECT_EQ(step(0.4F), 0u) << "once the start delay and the reflect time (0.8 s) have run, all restart";
  // The restart puts the gold markers' own clocks back to 0 as well. The loop stops at 3 because
  // markers 3 and 4 are not gold.
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(gold[i].button->time(), 0.0F) << i;
  // The new cycle waits the full 0.2 s again before its first marker, so one shines and not more.
  EXPECT_EQ(step(0.2F), 1u);
  // 1.6 s is the sum of all the steps above, so the restart did not touch this clock. The
  // comparison allows for rounding, as tenths are not exact in binary.
  EXPECT_FLOAT_EQ(gold[3].button->time(), 1.6F) << "the other markers run on all along";
}

TEST_F(CampaignMarkersTest, WithoutGoldNothingShinesAndAPlayerlessSessionGetsNoMarkers) {
  markers->rebuild();
  // 5 s is far beyond the delays in the skin, so a shine that could start without gold would have
  // started by now.
  markers->update(5.0F);
  EXPECT_EQ(markers->shining_count(), 0u);
  EXPECT_EQ(markers->built_markers().size(), 5u);
  // The markers from the first rebuild still exist at this point, so the next one has to clear
  // them and not merely skip building.
  session().reset_current_profile();
  markers->rebuild();
  EXPECT_TRUE(markers->built_markers().empty());
  // No check follows: the update only has to get through an empty set of markers without throwing.
  markers->update(1.0F);
}

TEST_F(CampaignMarkersTest, AMissingMarkerAnimationIsAnError) {
  // The file goes after the constructor has made the control, so the exception has to come from
  // rebuild() itself.
  std::filesystem::remove("data/marker.a3d");
  EXPECT_THROW(markers->rebuild(), std::runtime_error);
}

TEST(CampaignMarkersStateTest, NamesAndTheErrorForAnyOtherState) {
  EXPECT_EQ(name_of(State::complete), "complete");
  EXPECT_EQ(name_of(State::complete_gold), "complete-gold");
  EXPECT_EQ(name_of(State::available), "available");
  EXPECT_EQ(name_of(State::not_available), "not-available");
  EXPECT_EQ(name_of(State::locked), "locked");
  // Both numbers lie outside the five states, one below them and one above.
  for (const int bad : {-1, 5}) {
    try {
      name_of(static_cast<State>(bad));
      // Reached only if name_of returned, which would otherwise pass unnoticed. The try block is
      // used instead of EXPECT_THROW so that the message can be compared too.
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                "Attempt to take non-existent campaign marker state name by campaign marker state id: '" +
                    std::to_string(bad) + "'");
    }
  }
}

// --- progress ----------------------------------------------------------------

// Four steps on each beach; the appearing animations last 0.5 s, the third
// step's of lantern bay none at all.
std::string progress_skin() {
  std::string beaches;
  for (const std::string beach : {"driftwood-cove", "lantern-bay"}) {
    beaches += "<" + beach + ">";
    for (int n = 0; n < 4; ++n) {
      // Steps count from 0, so n == 2 is the third step. Only lantern bay's uses the zero-length
      // file.
      const std::string alpha = beach == "lantern-bay" && n == 2 ? "still.a3d" : "appear.a3d";
      beaches += "<animation-" + std::to_string(n) + "><normal path=\"step.a3d\" position=\"" +
                 std::to_string(10 * n) + "; 5\"/><alpha path=\"" + alpha + "\"/></animation-" + std::to_string(n) +
                 ">";
    }
    beaches += "</" + beach + ">";
  }
  return "<campaign><progress-animations>" + beaches + "</progress-animations></campaign>";
}

// Writes the three animations the skin names. The 0.5 s and 0 s lengths of the reveals decide
// after which update() a step settles.
class CampaignProgressTest : public desktop_test::LevelAssemblyTest {
 protected:
  CampaignProgressTest() : LevelAssemblyTest({}, progress_skin()) {
    write_animation("data/step.a3d", 2.0F);
    write_animation("data/appear.a3d", 0.5F);
    write_animation("data/still.a3d", 0.0F);
  }

  void set_progress(const std::string& beach, int steps) {
    sample.campaign()->set_campaign_progress_index(beach, steps);
  }
  // Stores both beaches' progress before making the control, which takes those steps as already
  // shown. Progress set afterwards is new to it, and the next refresh() starts a reveal for it.
  std::unique_ptr<CampaignProgressControl> control_at(int cove, int bay) {
    set_progress("driftwood-cove", cove);
    set_progress("lantern-bay", bay);
    return std::make_unique<CampaignProgressControl>(parent, session());
  }

  corva::kite::Control parent;
};

TEST_F(CampaignProgressTest, StepsAlreadyShownSettleWithoutAReveal) {
  // Three steps are saved before the control exists, so refresh() finds nothing new. An appearing
  // step of -1 means that no reveal is running.
  const auto progress = control_at(3, 0);
  progress->refresh();
  EXPECT_EQ(progress->settled_steps("driftwood-cove"), 3);
  EXPECT_EQ(progress->appearing_step(), -1);
}

TEST_F(CampaignProgressTest, ANewStepAppearsOnceAndThenSettles) {
  const auto progress = control_at(3, 0);
  // The saved count is now two ahead of the three shown steps. Only index 3, the fourth step,
  // starts to appear.
  set_progress("driftwood-cove", 5);
  progress->refresh();
  EXPECT_EQ(progress->settled_steps("driftwood-cove"), 3);
  EXPECT_EQ(progress->appearing_step(), 3) << "one step at a time";
  progress->update(0.3F);
  EXPECT_EQ(progress->appearing_step(), 3);
  // 0.3 s is still inside the 0.5 s reveal, while 0.6 s is past it, so the step settles during
  // this update.
  progress->update(0.3F);
  EXPECT_EQ(progress->appearing_step(), -1) << "the reveal ends with its animation";
  EXPECT_EQ(progress->settled_steps("driftwood-cove"), 4);
  EXPECT_EQ(progress->shown_steps("driftwood-cove"), 4);
  // The step has already settled, but the beach's name is kept until one more update has run.
  progress->update(0.1F);
  EXPECT_EQ(progress->appearing_beach(), "") << "the record goes at the next update";

  // The skin has four steps: the saved fifth waits for no refresh.
  progress->refresh();
  EXPECT_EQ(progress->appearing_step(), -1);
  EXPECT_EQ(progress->settled_steps("driftwood-cove"), 4);
}

TEST_F(CampaignProgressTest, OfTwoBeachesWithNewStepsTheLastRevealsAndAZeroLengthRevealEndsAtOnce) {
  const auto progress = control_at(1, 2);
  // Each beach gains one step: index 1 in driftwood cove and index 2 in lantern bay, whose
  // appearing animation has no length.
  set_progress("driftwood-cove", 2);
  set_progress("lantern-bay", 3);
  progress->refresh();
  EXPECT_EQ(progress->appearing_beach(), "lantern-bay");
  EXPECT_EQ(progress->appearing_step(), 2);
  // Even an update of 0 s ends this reveal, because its time has already reached the animation's
  // end.
  progress->update(0.0F);
  EXPECT_EQ(progress->appearing_step(), -1);
  EXPECT_EQ(progress->shown_steps("lantern-bay"), 3);
  EXPECT_EQ(progress->shown_steps("driftwood-cove"), 1) << "its step waits for the next refresh";
  // Clears the record of the finished reveal before the refresh, which then picks up driftwood
  // cove's waiting step.
  progress->update(0.0F);
  progress->refresh();
  EXPECT_EQ(progress->appearing_beach(), "driftwood-cove");
}

// A saved progress is a number from a file: it is held to the steps the skin
// draws, and the control needs a player only to read it.
TEST_F(CampaignProgressTest, ForgedProgressIsHeldToTheSkinsStepsAndNoPlayerShowsNone) {
  // One number is far above the four steps and one is below zero: they are held to 4 and 0, so
  // refresh() has nothing to reveal.
  const auto forged = control_at(1000000, -7);
  EXPECT_EQ(forged->shown_steps("driftwood-cove"), 4);
  EXPECT_EQ(forged->shown_steps("lantern-bay"), 0);
  forged->refresh();
  EXPECT_EQ(forged->settled_steps("driftwood-cove"), 4);
  EXPECT_EQ(forged->appearing_step(), -1);

  session().reset_current_profile();
  // Made after the profile is dropped, so it has no player from the start. Refresh and update
  // still have to run, and the shown steps are 0.
  CampaignProgressControl without(parent, session());
  without.refresh();
  without.update(1.0F);
  EXPECT_EQ(without.shown_steps("driftwood-cove"), 0);
}

}  // namespace
