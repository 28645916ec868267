// The first beach's drink game as both display paths present it, each a
// golden picture of the game's rectangle, tests/screens/golden/
// minigame_zone_click_<moment>_<path>.png: at its start, half way through
// the fade of the so-so zone, and in the middle of its sweep.
//
// After an intended change, regenerate each path in a process of its own
// and look at every picture:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MiniGameGolden.*Software'
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MiniGameGolden.*Direct3D'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WidgetManager.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/minigames/cropped_picture.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
using MiniGameGolden = BothPathsTest;

const std::string drink_game = "root/minigames/zone-click-drink";
constexpr float step = 0.02f;

TEST_P(MiniGameGolden, TheDrinksGameAtItsStartMidFadeAndMidSweep) {
  // Over the first screen of a first start, the new player's.
  ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 1000));
  // One scale, so that the pictures do not hang on the random sequence.
  minigame_test::set_property(drink_game + "/mask", "n_masks", "1");
  auto game = std::make_shared<gui::MiniGameZoneClick>(drink_game);
  gui::MiniGameControl control(game);
  // Over everything else the screen shows.
  app->widgetManager->AddWidget(&control.widget());
  control.set_position({400, 300});
  const std::string path = Software() ? "_software" : "_direct3d";
  const auto check = [&](const std::string& moment) {
    Frame();
    EXPECT_EQ(test_support::CompareWithGolden("screens", "minigame_zone_click_" + moment + path,
                                              minigame_test::cropped_to(PresentedFrame(), control)),
              "");
  };
  control.update(0);
  check("start");
  while (game->zone() != 1) control.update(step);
  for (int i = 0; i < 5; ++i) control.update(step);
  check("mid_fade");
  while (game->arrow_point().x < 96) control.update(step);
  check("mid_sweep");
  app->widgetManager->RemoveWidget(&control.widget());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MiniGameGolden, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test
