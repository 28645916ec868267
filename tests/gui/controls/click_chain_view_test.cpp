// The click chain's view: its stage animations from the skin, which of them
// play after a stage change, and the progress animation scrubbed to the
// chain's level.
#include "gui/controls/ClickChainViewControl.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::ClickChainAnimationController;
using corva::tidewell::gui::ClickChainViewControl;
using Point = corva::math::Point2<float>;

// Two keys, at time 0 and at the given seconds, with z kept at 0. Halfway through, the point
// stands midway between the two.
std::string position_track(float seconds, Point from, Point to) {
  return "position_track {\n key 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + " 0\n key " +
         std::to_string(seconds) + " " + std::to_string(to.x) + " " + std::to_string(to.y) + " 0\n }\n";
}

// An object moving over the seconds: it gives the animation its play time.
std::string moving_object(float seconds) {
  return "object {\n name body\n transformation {\n" + position_track(seconds, {0, 0}, {1, 1}) + "}\n}\n";
}

// A point the game asks for by name, moving between two points (y up, as
// the animation files keep it).
std::string named_point(const std::string& name, float seconds, Point from, Point to) {
  return "transformation " + name + " {\n" + position_track(seconds, from, to) + "}\n";
}

// Puts the given objects into one animation block, so that several pieces built by the functions
// above can share a file.
void write_animation(const std::string& path, const std::string& objects) {
  const auto built = a3dtool::build_animation(a3dtool::parse_description("animation {\n" + objects + "}\n").front());
  test_support::write_file(path, corva::kite::a3d::animation_file(*built.animation));
}

// Stage animations 1, 2 and 4 (3 is missing) over a progress of 2 s at
// (10, 20), and a chain of four links to the top.
std::string view_skin(const std::string& progress_file) {
  // Stage 4 has an entry although stage 3 has none, which lets a test show that the gap hides it.
  // With n_steps at 4, each step of the chain is worth a quarter of the level.
  return "<game><click-chain-view-control><progress-animation path=\"" + progress_file +
         "\" position=\"10; 20\"/><stage-changed-animations><stage-1 path=\"stage.a3d\"/>"
         "<stage-2 path=\"stage.a3d\"/><stage-4 path=\"stage.a3d\"/></stage-changed-animations>"
         "</click-chain-view-control><click-chain-animation-controller><stages n_steps=\"4\" speed_up=\"2\""
         " animate_down_delay=\"3\"><stage. percent=\"1.0\" speed_down=\"0.1\"/></stages>"
         "</click-chain-animation-controller></game>";
}

// Takes the progress file as a parameter so that a derived fixture can swap in an animation
// without the tip, while the stages stay the same.
class ClickChainViewTest : public desktop_test::LevelAssemblyTest {
 protected:
  explicit ClickChainViewTest(const std::string& progress_file = "progress.a3d")
      : LevelAssemblyTest({}, view_skin(progress_file)) {
    // The tip moves from (0, 0) to (100, -20) over 2 s, so at 1 s it is at (50, -10). The two
    // nodes have equal start and end points and stay in place.
    write_animation("data/progress.a3d", moving_object(2) + named_point("CurrentPosition", 2, {0, 0}, {100, -20}) +
                                             named_point("Node_1", 2, {30, -5}, {30, -5}) +
                                             named_point("Node_2", 2, {60, -5}, {60, -5}));
    // This file names a point too, but not CurrentPosition, so looking up the tip in it finds
    // nothing.
    write_animation("data/still.a3d", moving_object(2) + named_point("Other", 2, {0, 0}, {5, 5}));
    write_animation("data/stage.a3d", moving_object(1));
    // The views are made without arguments and find their skin through this registry, so it must
    // be loaded before a test makes one.
    corva::kite::property_manager_registry()->load(corva::kite::common_property_manager_id,
                                                   sample.content_folder() + "/skin-properties.xml");
  }
};

class ClickChainViewWithoutTipTest : public ClickChainViewTest {
 protected:
  ClickChainViewWithoutTipTest() : ClickChainViewTest("still.a3d") {}
};

TEST_F(ClickChainViewTest, StagesRunFromOneUpToTheFirstMissing) {
  const ClickChainViewControl view;
  EXPECT_TRUE(view.has_stage(1));
  EXPECT_TRUE(view.has_stage(2));
  EXPECT_FALSE(view.has_stage(3));
  EXPECT_FALSE(view.has_stage(4)) << "a gap ends the stages";
}

TEST_F(ClickChainViewTest, ARisePlaysTheNewStageAndAFallOrRepeatRewindsTheOld) {
  ClickChainViewControl view;
  // Stage 1 starts here and keeps running after the rise to stage 2. It gets both updates, 0.25 +
  // 0.25 = 0.5 s, and stage 2 only the second.
  view.stage_changed(0, 1);
  view.update(0.25f);
  view.stage_changed(1, 2);
  view.update(0.25f);
  EXPECT_TRUE(view.is_stage_playing(1));
  EXPECT_FLOAT_EQ(view.stage_time(1), 0.5f);
  EXPECT_FLOAT_EQ(view.stage_time(2), 0.25f);

  view.stage_changed(2, 1);
  EXPECT_FALSE(view.is_stage_playing(2));
  EXPECT_EQ(view.stage_time(2), 0.0f);
  EXPECT_TRUE(view.is_stage_playing(1)) << "a fall rewinds the stage left, not the stage reached";

  // A change to the same stage counts like a fall: the old stage, here 1, is rewound and stopped.
  view.stage_changed(1, 1);
  EXPECT_FALSE(view.is_stage_playing(1));
  EXPECT_EQ(view.stage_time(1), 0.0f);

  // Neither 7 nor 3 has an animation, so the rise has nothing to play and the fall nothing to
  // rewind. Stage 2, left by a rise, stays stopped as it was.
  view.stage_changed(2, 7);
  view.stage_changed(7, 3);
  view.update(0.25f);
  EXPECT_FALSE(view.is_stage_playing(1));
  EXPECT_FALSE(view.is_stage_playing(2)) << "stages without an animation are ignored";
}

TEST_F(ClickChainViewTest, ResetRewindsAndStopsEveryStage) {
  ClickChainViewControl view;
  view.stage_changed(0, 1);
  view.stage_changed(1, 2);
  view.update(0.5f);
  view.reset_stages();
  // This second update shows that the stages were stopped and not only rewound: one still playing
  // would now be at 0.5 s.
  view.update(0.5f);
  for (const unsigned stage : {1u, 2u}) {
    EXPECT_FALSE(view.is_stage_playing(stage)) << stage;
    EXPECT_EQ(view.stage_time(stage), 0.0f) << stage;
  }
}

TEST_F(ClickChainViewTest, TheProgressFollowsTheChainsLevelAndItsTipIsOnTheScreen) {
  ClickChainViewControl view;
  view.update(1);
  EXPECT_EQ(view.progress_time(), 0.0f) << "no controller, no progress";
  const auto chain = std::make_shared<ClickChainAnimationController>(session());
  view.set_controller(chain);
  chain->add_step();
  chain->add_step();
  // 16 frames of 1/64 s make 0.25 s, well short of the skin's 3 s delay before the level goes
  // down. Two of four steps give a level of 0.5.
  for (int frame = 0; frame < 16; ++frame) chain->update(1.0f / 64);
  // An ASSERT, since every number below is worked out from this level.
  ASSERT_FLOAT_EQ(chain->level(), 0.5f);
  // The 0.25 s passed here does not show up in the progress time, which is the level times the
  // length: 0.5 * 2 = 1 s.
  view.update(0.25f);
  EXPECT_FLOAT_EQ(view.progress_time(), 1.0f) << "half of the 2 s animation";
  const Point tip = view.current_position();
  EXPECT_FLOAT_EQ(tip.x, 10 + 50);
  // The animation's y points up and the screen's down, so the tip's -10 is subtracted: 20 + 10 =
  // 30. In x it is simply added: 10 + 50 = 60.
  EXPECT_FLOAT_EQ(tip.y, 20 + 10);
}

TEST_F(ClickChainViewWithoutTipTest, ATipMissingFromTheAnimationIsItsPosition) {
  // Without a tip to look up, the view falls back to the progress animation's position from the
  // skin, (10, 20).
  const ClickChainViewControl view;
  const Point tip = view.current_position();
  EXPECT_EQ(tip.x, 10);
  EXPECT_EQ(tip.y, 20);
}

}  // namespace
