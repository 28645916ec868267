// The packed game's choose-active and choose-required boards as both display
// paths present them, each a golden picture of the game's rectangle,
// tests/screens/golden/minigame_choose_<kind>_<moment>_<path>.png: at the
// start, while the time runs (the active spot moved on) and in its last
// second. The games draw from seed 1, so their pictures stay the same.
//
// After an intended change, regenerate each path in a process of its own
// and look at every picture:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MiniGameChooseGolden.*Software'
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MiniGameChooseGolden.*Direct3D'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "gui/controllers/MiniGameChooseActive.hpp"
#include "gui/controllers/MiniGameChooseRequired.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "platform/crt_random.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/minigames/cropped_picture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;

class MiniGameChooseGolden : public BothPathsTest {
 protected:
  template <class Game>
  std::shared_ptr<Game> Show(const std::string& kind) {
    // The games write with a font of the resources that load at start-up.
    EXPECT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 400));
    platform::crt_srand(1);
    auto game = std::make_shared<Game>("root/minigames/" + kind);
    control = std::make_unique<gui::MiniGameControl>(game);
    // Inside the player's card, which clips what it holds.
    dynamic_cast<corva::kite::BasicScreen&>(*screens().top_screen()).control().add_child(*control);
    control->set_position({20, 20});
    return game;
  }

  void Check(const std::string& name, const std::string& moment) {
    Frame();
    const std::string path = Software() ? "_software" : "_direct3d";
    EXPECT_EQ(test_support::CompareWithGolden("screens", "minigame_" + name + "_" + moment + path,
                                              minigame_test::cropped_to(PresentedFrame(), *control)),
              "");
  }

  void PlayFor(float seconds) {
    for (float played = 0.0f; played < seconds - 0.001f; played += 0.1f) control->update(0.1f);
  }

  std::unique_ptr<gui::MiniGameControl> control;
};

TEST_P(MiniGameChooseGolden, TheActiveSpotGameAtItsStartWhileItRunsAndInItsLastSecond) {
  auto game = Show<gui::MiniGameChooseActive>("choose-active");
  control->update(0);
  Check("choose_active", "start");
  PlayFor(2.0f);
  Check("choose_active", "running");
  PlayFor(3.4f);
  Check("choose_active", "last_second");
  EXPECT_FALSE(game->is_finished());
}

TEST_P(MiniGameChooseGolden, TheRequiredFindGameAtItsStartWhileItRunsAndInItsLastSecond) {
  auto game = Show<gui::MiniGameChooseRequired>("choose-required");
  control->update(0);
  Check("choose_required", "start");
  PlayFor(2.0f);
  Check("choose_required", "running");
  PlayFor(3.4f);
  Check("choose_required", "last_second");
  EXPECT_FALSE(game->is_finished());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MiniGameChooseGolden, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test
