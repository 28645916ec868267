// The zone-click mini-game on a small game of its own: the zone is the
// colour of the mask under the arrow's node, a left press pays that zone's
// result once, a right press shows the mask, bad settings are refused at
// construction, and the extra renderers load in the order of their numbers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "gui/controllers/MiniGameZoneClickId.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;
using minigame_test::base_path;
using minigame_test::set_property;

constexpr int bad_score = 0, so_so_score = 1, good_score = 2;

class MiniGameZoneClickTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
    content.zone_click_game();
  }

  std::unique_ptr<gui::MiniGameZoneClick> Make() {
    auto game = std::make_unique<gui::MiniGameZoneClick>(base_path);
    game->set_result_callback([this](float result) { results.push_back(result); });
    return game;
  }

  // The game's time moved on so that the node stands at x (10 px a second from -20).
  static void MoveNodeTo(gui::MiniGameZoneClick& game, int x) {
    game.update(static_cast<float>(x - game.arrow_point().x) / 10.0f);
  }

  void Press(gui::MiniGameBase& game) {
    kite::SelectPressEvent press(input);
    game.process_event(press);
  }

  static std::string ErrorOf(const std::function<void()>& make) {
    try {
      make();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  minigame_test::ContentWriter content{world.folder.path()};
  kite::Input input;
  std::vector<float> results;
};

// Node positions left of, over and right of the mask, with the zone read at
// each: red alone is bad, red with green 255 (yellow, white) so-so, any
// lesser red good; points outside read the nearest column and row.
TEST_F(MiniGameZoneClickTest, TheZoneIsTheMaskColourUnderTheNodeClampedIntoTheMask) {
  auto game = Make();
  EXPECT_EQ(game->zone(), -1) << "no zone before the first update";
  game->update(0);
  EXPECT_EQ(game->arrow_point(), (corva::math::Point2<int>{-20, 30}));
  EXPECT_EQ(game->zone(), bad_score) << "left of the mask: column 0, red; below it: the last row";
  const struct {
    int x;
    int zone;
  } cases[] = {{3, bad_score}, {12, so_so_score}, {20, good_score}, {25, so_so_score}, {29, good_score}, {33, bad_score}, {37, good_score}, {39, good_score}, {75, good_score}};
  for (const auto& c : cases) {
    MoveNodeTo(*game, c.x);
    EXPECT_EQ(game->arrow_point().x, c.x);
    EXPECT_EQ(game->zone(), c.zone) << "x " << c.x;
  }
}

TEST_F(MiniGameZoneClickTest, ALeftPressPaysTheZoneUnderTheArrowOnceAndEndsTheGame) {
  for (const auto& [x, expected] : std::vector<std::pair<int, float>>{{2, 0.8f}, {12, 1.0f}, {20, 1.3f}}) {
    results.clear();
    auto game = Make();
    game->update(0);
    MoveNodeTo(*game, x);
    kite::SelectPressEvent press(input);
    EXPECT_TRUE(game->catch_event(press).get());
    EXPECT_TRUE(game->process_event(press).get());
    EXPECT_TRUE(game->is_finished());
    game->update(0.02f);
    Press(*game);
    EXPECT_EQ(results, std::vector<float>{expected}) << "x " << x << ": reported once";
  }
}

TEST_F(MiniGameZoneClickTest, WithoutResultPropertiesEveryZonePaysOne) {
  for (const std::string zone : {"bad", "so-so", "good"}) {
    kite::KitePropertyHolder(std::string(base_path) + "/results", kite::common_property_manager_id)
        .properties()
        ->remove_property(zone);
  }
  auto game = Make();
  game->update(0);
  Press(*game);
  EXPECT_EQ(results, std::vector<float>{1.0f});
}

TEST_F(MiniGameZoneClickTest, RightPressesToggleTheMaskWithoutEndingTheGame) {
  auto game = Make();
  game->update(0);
  for (int i = 1; i <= 3; ++i) {
    kite::ContextPressEvent press(input);
    EXPECT_TRUE(game->catch_event(press).get());
    EXPECT_TRUE(game->process_event(press).get());
    EXPECT_EQ(game->is_mask_shown(), i % 2 == 1);
  }
  EXPECT_FALSE(game->is_finished());
  EXPECT_TRUE(results.empty());
  kite::SelectReleaseEvent release(input);
  EXPECT_FALSE(game->catch_event(release).get()) << "presses only";
}

// A press before the desktop's first update still finds a zone rather than
// asking for the result of no zone.
TEST_F(MiniGameZoneClickTest, APressBeforeTheFirstUpdatePaysTheZoneUnderTheArrow) {
  auto game = Make();
  Press(*game);
  EXPECT_EQ(results, std::vector<float>{0.8f});
}

TEST_F(MiniGameZoneClickTest, TheGameIsAsLargeAsItsBackground) {
  EXPECT_EQ(Make()->size(), (corva::math::Dimensions2<int>{60, 30}));
}

// Settings that used to leave a null mask or arrow behind, read at the first
// update, are refused when the game is made.
TEST_F(MiniGameZoneClickTest, BadSettingsAreRefusedAtConstruction) {
  const std::string mask = std::string(base_path) + "/mask";
  const std::string arrow = std::string(base_path) + "/arrow";
  const struct {
    std::string path, name, value, error;
  } cases[] = {
      {mask, "n_masks", "0", "\"n_masks\" must be at least 1"},
      {mask, "n_masks", "-3", "\"n_masks\" must be at least 1"},
      {mask, "n_masks", "two", "Attempt to read incorrect value of parameter '"},
      {mask, "path", "MiniGameTest/missing-%mask_n%.png", "no mask image"},
      {arrow, "path", "", "no arrow animation"},
      {arrow, "path", "MiniGameTest/missing.a3d", "no arrow animation"},
      {arrow, "speed", "fast", "Attempt to read incorrect value of parameter '"},
  };
  for (const auto& c : cases) {
    content.zone_click_game();
    set_property(c.path, c.name, c.value);
    EXPECT_NE(ErrorOf([this] { Make(); }).find(c.error), std::string::npos) << c.name << "=" << c.value;
  }
}

// Renderers are made in the order of their numbers; an unknown type is
// skipped, and the first missing number ends the list.
TEST_F(MiniGameZoneClickTest, RenderersLoadByNumberUpToTheFirstGap) {
  const std::string renderers = std::string(base_path) + "/additional-renderers/renderer.";
  set_property(renderers + "00001", "type", "static");
  set_property(renderers + "00001", "path", "MiniGameTest/arrow.a3d");
  set_property(renderers + "00002", "type", "fancy");
  set_property(renderers + "00003", "type", "sequence");
  set_property(renderers + "00005", "type", "static");
  EXPECT_EQ(Make()->renderer_count(), 2u);
}

TEST_F(MiniGameZoneClickTest, ZoneNamesRefuseIdsOutsideTheTable) {
  EXPECT_EQ(gui::name_of(gui::MiniGameZoneClickId::so_so), "so-so");
  for (const int id : {-1, 3})
    EXPECT_EQ(ErrorOf([id] { gui::name_of(static_cast<gui::MiniGameZoneClickId>(id)); }),
              "Attempt to take non-existent minigame zone click name by id: '" + std::to_string(id) + "'");
}

}  // namespace
}  // namespace screens_test
