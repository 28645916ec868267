// The search level's mission on the level cards, on the packed sample
// content: the task card says the hidden items are to be found, and the
// complete card, shown once every item was found, that they were; the two
// cards' frames are written for looking at when CORAL_WRITE_FRAMES names a
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/controls/ItemsCountMissionViewShort.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/MissionBase.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

class SearchMissionViewCards : public screens_test::BothPathsTest {
 protected:
  void WriteFrame(const std::string& name) {
    if (const char* folder = std::getenv("CORAL_WRITE_FRAMES"))
      test_support::WritePng(std::string(folder) + "/" + name + ".png", PresentedFrame());
  }
};

std::wstring ShortViewText(MissionViewBase* view) {
  auto* items = dynamic_cast<ItemsCountMissionViewShort*>(view);
  if (items == nullptr) return L"(no items-count view)";
  return items->slot().is_visible() ? items->slot().text() : L"(hidden)";
}

TEST_P(SearchMissionViewCards, TheTaskCardAndTheCompleteCardShowTheItemsCountMission) {
  GameScreen* level = PlayLevelOf("driftwood-cove", 2);
  ASSERT_NE(level, nullptr);
  const std::shared_ptr<corva::tidewell::logic::MissionBase> mission = level->desktop()->mission();
  ASSERT_NE(mission, nullptr);

  std::shared_ptr<LevelTaskScreen> task = create_level_task_screen(screens(), mission);
  LevelTaskScreen& shown = *task;
  screens().session_controller()->show_modal(task);
  ASSERT_TRUE(FramesUntil([&] { return top<LevelTaskScreen>() == &shown; }, 100));
  Frame();
  EXPECT_EQ(ShortViewText(shown.mission_view()), L"Find the hidden items!");
  WriteFrame("search_task_card");
  shown.set_close_handler([this] { screens().pop_screen(); });
  Key(platform::VK_ESCAPE);
  ASSERT_TRUE(FramesUntil([this] { return top<GameScreen>() != nullptr; }, 100));

  mission->complete();
  ASSERT_TRUE(FramesUntil([this] { return top<LevelCompleteScreen>() != nullptr; }, 600));
  Frame();
  EXPECT_EQ(ShortViewText(top<LevelCompleteScreen>()->mission_view()), L"Every item found!");
  WriteFrame("search_complete_card");
}

INSTANTIATE_TEST_SUITE_P(Software, SearchMissionViewCards, ::testing::Values(Display::software),
                         screens_test::DisplayName);

}  // namespace
