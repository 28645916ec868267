// The cards over a level as the packed game draws them over the main menu,
// each a golden picture, tests/screens/golden/<card>.png. The level task card
// shows the first level's picture and text; the complete card is drawn once
// every row has appeared and the medal has landed.
//
// After an intended change, regenerate the pictures and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R LevelCardGoldenFrames
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace gui = corva::tidewell::gui;

class LevelCardGoldenFrames : public screens_test::PresentedFramesTest {
 protected:
  void SetUp() override {
    UsePackedGame();
    Configure("screen", "show_logo=\"false\" fader_speed=\"1000\"");
    Configure("debug", "threads_enabled=\"false\"");
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"false\"");
    Start();
    // The first start asks for a player's name; the menu then lies beneath the cards.
    ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 1000));
    for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    Key(platform::VK_RETURN);
    ASSERT_TRUE(FramesUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 100));
  }

  // Shows the card for the frames given, checks the frame, then takes it away.
  void Check(const std::shared_ptr<gui::BasicScreen>& card, const std::string& name, int frames = 4) {
    screens().session_controller()->show_modal(card);
    for (int i = 0; i < frames; ++i) Frame();
    ASSERT_EQ(screens().top_screen(), card.get()) << name;
    EXPECT_EQ(test_support::CompareWithGolden("screens", name, PresentedFrame()), "");
    screens().pop_screen();
    ASSERT_TRUE(FramesUntil([&] { return !screens().contains(*card); }, 100));
  }
};

TEST_F(LevelCardGoldenFrames, EachCardOverTheMenu) {
  Check(gui::create_game_pause_screen(screens()), "game_pause");
  Check(gui::create_game_break_screen(screens()), "game_break");
  Check(gui::create_level_task_screen(screens(), nullptr), "level_task");
  gui::LevelStatistics gold;
  gold.start_money = 300;
  gold.final_money = 585;
  gold.finish_money = 150;
  gold.bonus_money = 64;
  gold.start_experience = 20;
  gold.final_experience = 45;
  gold.expert_experience = 50;
  gold.time = 95.5f;
  gold.gold_time = 150;
  // Fifteen rows of a third of a second each, then the medal's drop.
  Check(gui::create_level_complete_screen(screens(), gold, nullptr), "level_complete", 300);
  gui::LevelStatistics late = gold;
  late.time = 180;
  // Eight rows, then what gold needs and the time taken.
  Check(gui::create_level_complete_screen(screens(), late, nullptr), "level_complete_without_gold", 200);
  Check(gui::create_level_failed_screen(screens()), "level_failed");
}

}  // namespace
