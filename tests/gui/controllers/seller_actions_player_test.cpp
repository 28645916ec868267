// The seller's timed actions over a real game: the hold (held flag, explicit
// action, paused walk), its end, the dropped request of a held seller, the
// serving actions at a speed factor, and durations that cannot be counted.
#include "gui/controllers/SellerActionsPlayer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/ride_level.hpp"
#include "gui/controllers/subject_test_doubles.hpp"
#include "logic/Item.hpp"
#include "logic/customers_fixture.hpp"

namespace corva::tidewell::gui {
namespace {

constexpr float frame_time = 1.0f / 50.0f;
constexpr float infinite = std::numeric_limits<float>::infinity();

class SellerPictures : public subject_test::RecordingAnimationController {
 public:
  using RecordingAnimationController::RecordingAnimationController;
  void set_action_fps(int action, float factor) override { fps_factors.emplace_back(action, factor); }
  std::vector<std::pair<int, float>> fps_factors;
};

class PausableWalk : public subject_test::CountingTrajectoryController {
 public:
  void pause() override { paused = true; }
  void resume() override { paused = false; }
  int direction() const override { return facing_direction; }
  bool paused = false;
  int facing_direction = 0;
};

class SellerActionPlayerTest : public customers_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    kite::set_toolkit_host(&cues);
    start();
    const auto common = add_subject_common_property(game.seller());
    common->set_animation_controller(pictures);
    common->set_trajectory_controller(walk);
  }
  void TearDown() override { kite::set_toolkit_host(nullptr); }

  // Frames until the time has passed; how many callbacks came meanwhile.
  void run_for(float seconds) {
    for (float t = 0; t < seconds - frame_time / 2; t += frame_time) player.update(frame_time);
  }

  bool held() const { return game.seller()->is_held(); }

  ride_test::CueHost cues;
  std::shared_ptr<SellerPictures> pictures = std::make_shared<SellerPictures>(game.seller());
  std::shared_ptr<PausableWalk> walk = std::make_shared<PausableWalk>();
  SellerActionsPlayer player{game};
  int ends = 0;
  SellerActionsPlayer::Callback count_end = [this] { ++ends; };
};

TEST_F(SellerActionPlayerTest, APlayHoldsTheSellerForItsDurationAndIgnoresASecondRequest) {
  player.play(seller_action_welcome, 1.5f, count_end);
  EXPECT_TRUE(held());
  EXPECT_EQ(pictures->explicit_action, seller_action_welcome);
  EXPECT_TRUE(walk->paused);
  EXPECT_FLOAT_EQ(player.duration(), 1.5f);

  int second_ends = 0;
  player.play(seller_action_cream, 5.0f, [&] { ++second_ends; });
  EXPECT_EQ(pictures->explicit_action, seller_action_welcome) << "the second request is dropped";

  run_for(1.48f);
  EXPECT_TRUE(held());
  EXPECT_EQ(ends, 0);
  run_for(0.04f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(held());
  EXPECT_FALSE(walk->paused);
  EXPECT_EQ(pictures->explicit_action, -1);
  EXPECT_FALSE(player.is_playing());
  run_for(6.0f);
  EXPECT_EQ(ends, 1) << "called once";
  EXPECT_EQ(second_ends, 0) << "a dropped request is never called";
}

// A seller held by someone else (the level's cleaning before this player
// took it over) is not taken either.
TEST_F(SellerActionPlayerTest, ASellerHeldElsewhereIsNotTaken) {
  game.seller()->set_held(true);
  player.play(seller_action_welcome, 0.5f, count_end);
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(pictures->explicit_action, -1);
  run_for(1.0f);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(held());
}

TEST_F(SellerActionPlayerTest, AnEndCallbackMayStartTheNextAction) {
  player.play(seller_action_welcome, 0.2f, [&] { player.play(seller_action_trash, 0.3f, count_end); });
  run_for(0.22f);
  EXPECT_TRUE(held());
  EXPECT_EQ(pictures->explicit_action, seller_action_trash);
  run_for(0.32f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(held());
}

TEST_F(SellerActionPlayerTest, PlayOnceLastsOnePlayInTheSellersDirection) {
  walk->facing_direction = 1;
  pictures->facing = 0;
  pictures->play_times[{seller_action_welcome, 1}] = 0.6f;
  pictures->play_times[{seller_action_welcome, 0}] = 3.0f;
  player.play_once(seller_action_welcome, count_end);
  EXPECT_FLOAT_EQ(player.duration(), 0.6f);
  run_for(0.62f);
  EXPECT_EQ(ends, 1);
}

TEST_F(SellerActionPlayerTest, AServingActionAtFactorTwoLastsHalfItsPlayAndSoundsItsCue) {
  pictures->play_times[{seller_action_juice, 0}] = 2.0f;
  const logic::Item juice("juice");
  player.play_item_action(juice, 2.0f, count_end);
  EXPECT_EQ(pictures->explicit_action, seller_action_juice);
  EXPECT_EQ(pictures->fps_factors, (std::vector<std::pair<int, float>>{{seller_action_juice, 2.0f}}));
  EXPECT_FLOAT_EQ(player.duration(), 1.0f);
  EXPECT_EQ(cues.played, std::vector<std::string>{"seller-special-actions/juice"});
  run_for(1.02f);
  EXPECT_EQ(ends, 1);
}

TEST_F(SellerActionPlayerTest, EachFoodHasItsServingAction) {
  const std::vector<std::pair<std::string, SellerAnimationActionId>> table{
      {"cocktail", seller_action_cocktail},           {"ice-cream", seller_action_ice_cream},
      {"juice", seller_action_juice},                 {"mineral-water", seller_action_mineral_water},
      {"sandwich", seller_action_sandwich}};
  for (const auto& [name, action] : table) {
    player.play_item_action(logic::Item(name), count_end);
    EXPECT_EQ(pictures->explicit_action, action) << name;
    run_for(1.02f);
  }
  EXPECT_EQ(ends, 5);
}

// An item without a serving action used to be asked for a picture the
// seller does not have; it now ends at once, so that the caller's end step
// (showing the items balloon again) still runs.
TEST_F(SellerActionPlayerTest, AnItemWithoutServingActionEndsAtOnce) {
  player.play_item_action(logic::Item("surfing"), count_end);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(held());
  EXPECT_TRUE(cues.played.empty());
}

// A duration of 0 or below, or one that cannot be counted down (a picture
// with a frame rate of 0 has an endless play), used to hold the seller for
// good. Each now ends at the next update.
TEST_F(SellerActionPlayerTest, DurationsThatCannotBeCountedEndAtTheNextUpdate) {
  struct Case {
    const char* name;
    std::function<void()> start;
  };
  pictures->play_times[{seller_action_welcome, 0}] = infinite;
  pictures->play_times[{seller_action_sandwich, 0}] = std::nanf("");
  const std::vector<Case> cases{
      {"zero", [&] { player.play(seller_action_cream, 0.0f, count_end); }},
      {"negative", [&] { player.play(seller_action_cream, -2.0f, count_end); }},
      {"not a number", [&] { player.play(seller_action_cream, std::nanf(""), count_end); }},
      {"endless play", [&] { player.play_once(seller_action_welcome, count_end); }},
      {"endless serving", [&] { player.play_item_action(logic::Item("sandwich"), 2.0f, count_end); }},
  };
  for (const Case& c : cases) {
    ends = 0;
    c.start();
    EXPECT_TRUE(held()) << c.name;
    player.update(frame_time);
    EXPECT_EQ(ends, 1) << c.name;
    EXPECT_FALSE(held()) << c.name;
    EXPECT_FALSE(walk->paused) << c.name;
  }
}

// A speed factor of 0 divided the play time by 0 and held the seller for
// good; a factor that is not above 0 now counts as 1.
TEST_F(SellerActionPlayerTest, ASpeedFactorNotAbove0CountsAs1) {
  for (const float factor : {0.0f, -1.0f, std::nanf("")}) {
    ends = 0;
    player.play_item_action(logic::Item("juice"), factor, count_end);
    EXPECT_FLOAT_EQ(player.duration(), 1.0f) << factor;
    ASSERT_EQ(pictures->fps_factors.size(), 1u);
    EXPECT_FLOAT_EQ(pictures->fps_factors.back().second, 1.0f);
    pictures->fps_factors.clear();
    run_for(1.02f);
    EXPECT_EQ(ends, 1) << factor;
  }
}

TEST_F(SellerActionPlayerTest, UpdatesOfZeroOrBackwardTimeCountNothing) {
  player.play(seller_action_welcome, 0.5f, count_end);
  player.update(0.0f);
  player.update(-10.0f);
  EXPECT_TRUE(held());
  run_for(0.52f);
  EXPECT_EQ(ends, 1) << "the hold is not stretched by the backward step";
}

}  // namespace
}  // namespace corva::tidewell::gui
