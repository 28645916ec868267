// The mission views as the packed game draws them on the level cards, on the
// software display and on the 3-D path: a composite mission of every kind of
// icon (money, a customer kind, two items) on the task card with its counts,
// and the same mission done on the complete card once every check has
// pulsed. Golden pictures tests/screens/golden/mission_view_<card>.png and
// <...>_direct3d.png.
//
// After an intended change, regenerate each path in its own process and look
// at every picture:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MissionViewGoldenFrames.*Software'
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'MissionViewGoldenFrames.*Direct3D'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/TookItemsMission.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using screens_test::Display;

// 500 coins (120 earned), 5 machos, 3 juices (one taken) and 2 cocktails.
std::shared_ptr<logic::CompositeMission> every_icon_mission() {
  auto money = std::make_shared<logic::MoneyMission>(500);
  money->add_money(120);
  const logic::MissionTask items[] = {{logic::item_juice, 3, 0}, {logic::item_cocktail, 2, 0}};
  auto took = std::make_shared<logic::TookItemsMission>(items, 2);
  const logic::GameAction juice =
      logic::make_game_action_customer_took_item(nullptr, nullptr, std::make_shared<logic::Item>("juice"));
  took->process_actions(&juice, 1);
  auto mission = std::make_shared<logic::CompositeMission>();
  mission->add_mission(money);
  mission->add_mission(std::make_shared<logic::ServedCustomerKindMission>(logic::customer_macho, 5));
  mission->add_mission(took);
  return mission;
}

class MissionViewGoldenFrames : public screens_test::BothPathsTest {
 protected:
  void SetUp() override {
    BothPathsTest::SetUp();
    ASSERT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 1000));
    for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    Key(platform::VK_RETURN);
    ASSERT_TRUE(FramesUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 100));
  }

  // The card shown for the game time given (updated without drawing, as a
  // drawn frame of the 3-D path is slow), then its frame checked.
  void Check(const std::shared_ptr<gui::BasicScreen>& card, const std::string& name, int ms) {
    screens().session_controller()->show_modal(card);
    for (int elapsed = 20; elapsed < ms; elapsed += 20) app->UpdateAfter(20);
    Frame();
    ASSERT_EQ(screens().top_screen(), card.get()) << name;
    EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()),
              "");
    screens().pop_screen();
    ASSERT_TRUE(FramesUntil([&] { return !screens().contains(*card); }, 100));
  }
};

TEST_P(MissionViewGoldenFrames, TheTaskCardCountsAndTheCompleteCardShowsEveryTaskDone) {
  const auto mission = every_icon_mission();
  Check(gui::create_level_task_screen(screens(), mission), "mission_view_task", 100);
  gui::LevelStatistics late;
  late.start_money = 300;
  late.final_money = 620;
  late.start_experience = 20;
  late.final_experience = 45;
  late.time = 180;
  late.gold_time = 150;
  // Six rows of a third of a second each; the checks have long stopped pulsing.
  Check(gui::create_level_complete_screen(screens(), late, mission), "mission_view_complete", 2600);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MissionViewGoldenFrames, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
