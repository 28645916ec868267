/*
 * Plays the packed game's start-up through to the main menu. The fixture sets a windowed run with
 * threads off before the test calls Start, and its helper then alternates drawn frames with 20 ms
 * updates until a screen of the wanted class is on the stack.
 */
#include <gtest/gtest.h>

#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using corva::tidewell::gui::LoadingScreen;
using corva::tidewell::gui::LogoScreen;
using corva::tidewell::gui::MainMenuScreen;

class StartupTest : public screens_test::GameTest {
 protected:
  void SetUp() override {
    UsePackedGame();
    Configure("screen", "full_screen=\"false\" acceleration_3d=\"false\"");
    Configure("debug", "threads_enabled=\"false\"");
  }

  // Runs until a screen of the class is on the stack, at most the given game time.
  template <class Screen>
  bool RunUntilStacked(int limit_ms) {
    const auto stacked = [this] {
      for (corva::screens::Screen* screen : screens().stack())
        if (dynamic_cast<Screen*>(screen) != nullptr) return true;
      return false;
    };
    for (int elapsed = 0; elapsed < limit_ms && !stacked(); elapsed += 20) {
      DrawFrame();
      app->UpdateAfter(20);
    }
    // Asked again because the loop also ends when time runs out, and its last update may just have
    // brought the screen.
    return stacked();
  }
};

TEST_F(StartupTest, TheLogosThenTheLoadingScreenLeadToTheMainMenu) {
  Start();
  ASSERT_TRUE(RunUntilStacked<LogoScreen>(200));
  ASSERT_TRUE(RunUntilStacked<LoadingScreen>(20000)) << "the logos end by themselves";
  ASSERT_TRUE(RunUntilStacked<MainMenuScreen>(20000)) << "loading ends by itself";
  EXPECT_FALSE(app->is_finished());
}

}  // namespace
