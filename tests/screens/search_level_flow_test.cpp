// The night search level played on the game screen of the packed game: its
// end by finding everything, by running out of time and by the panel's skip
// button, each leading to its own card (software display); its golden
// frames, and a play through by clicks on the scene whose trace
// (golden/search_level_scripted_trace.txt) is the same on both display paths.
//
// After an intended change, regenerate the pictures and the trace (each path
// in a process of its own, the software one first) and look at every picture:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R SearchLevelGolden

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelState.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/SearchMissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/night_finds_script.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

const std::string beach = "driftwood-cove";
constexpr unsigned night_index = 2;

class SearchLevelTest : public BothPathsTest {
 protected:
  gui::GameDesktopSearching* NightLevel() {
    level = PlayLevelOf(beach, night_index);
    return level ? dynamic_cast<gui::GameDesktopSearching*>(level->desktop()) : nullptr;
  }
  core::Session& session() const { return screens().session_controller()->session(); }
  core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }
  core::LevelState night_state() const {
    return campaign().level_state(beach, session().level(beach, night_index).level_id());
  }

  gui::GameScreen* level = nullptr;
};

using SearchDesktopFlowTest = SearchLevelTest;

// Found everything: the mission-over animation plays, then the complete
// card comes and the level is passed.
TEST_P(SearchDesktopFlowTest, FindingEverythingCompletesTheLevel) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  desktop->mission()->complete();
  ASSERT_TRUE(UpdatesUntil([this] { return top<gui::LevelCompleteScreen>() != nullptr; }, 500));
  EXPECT_EQ(night_state(), core::level_state_passed);
}

// The level's time ran out: the failed card, and the level stays to play.
TEST_P(SearchDesktopFlowTest, RunningOutOfTimeFailsTheLevel) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  const int updates = static_cast<int>(desktop->impl().level().common_settings().level_time() * 50) + 500;
  ASSERT_TRUE(UpdatesUntil([this] { return top<gui::LevelFailedScreen>() != nullptr; }, updates));
  EXPECT_NE(night_state(), core::level_state_passed);
}

// The panel's skip button asks first; agreed, the results come with the
// mission stopped, and the level counts as passed without gold.
TEST_P(SearchDesktopFlowTest, TheSkipButtonSkipsTheLevelWithItsResults) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  const auto& skip = desktop->impl().interface->skip_button();
  ASSERT_TRUE(skip.is_visible());
  const auto at = skip.absolute_position();
  const auto size = skip.dimensions();
  Click(at.x + size.width / 2, at.y + size.height / 2);
  ASSERT_TRUE(FramesUntil([this] { return top<gui::MessageBoxScreen>() != nullptr; }, 50));
  Frame();
  Frame();
  Key(platform::VK_RETURN);
  ASSERT_TRUE(FramesUntil([this] { return top<gui::LevelCompleteScreen>() != nullptr; }, 50));
  EXPECT_TRUE(desktop->mission()->is_stopped());
  EXPECT_EQ(night_state(), core::level_state_passed);
  const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(
      campaign().level_result(beach, session().level(beach, night_index).level_id()));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value(), core::level_result_completed);
}

// Sent to a find she did not light, the seller stops at its bottom right
// corner, her figure over most of it: the find is drawn over her in its own
// colours, and one click on it there takes it.
TEST_P(SearchDesktopFlowTest, AFindTheSellerStopsAtStaysInSightAndOneClickTakesIt) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  gui::GameDesktopSearching::Impl& impl = desktop->impl();
  const std::shared_ptr<logic::Seller>& seller = desktop->game().seller();
  const auto trajectory = gui::subject_trajectory_controller(*seller);
  const auto stands = [&] { return trajectory->targets_empty() && !trajectory->is_moving(); };
  impl.move_seller(seller, corva::math::Point2<int>{600, 300}, nullptr);
  ASSERT_TRUE(UpdatesUntil(stands, 500));
  const auto lantern = impl.scene_item("storm-lantern");
  ASSERT_FALSE(impl.is_item_lit(*lantern));
  const auto found = [&] { return gui::item_searching_property(*lantern)->is_found(); };

  const auto point = corva::tidewell::SearchLevelFinder::click_point(*desktop->items(), lantern);
  ASSERT_TRUE(point.has_value());
  Click(point->x, point->y);
  ASSERT_TRUE(UpdatesUntil([&] { return !stands(); }, 10));
  ASSERT_TRUE(UpdatesUntil(stands, 500));
  EXPECT_FALSE(found()) << "unlit at the click: walked to, not taken";

  // The mouse off the scene, so that the cursor covers nothing.
  MoveMouse(1000, 760);
  Frame();
  const auto picture = gui::item_visual_property(*lantern)->image();
  const auto box = gui::item_visual_property(*lantern)->bounds();
  const auto figure = gui::subject_common_property(*seller)->renderer().lock()->bounds();
  const test_support::RgbaPicture frame = PresentedFrame();
  int covered = 0;
  int shown = 0;
  for (int y = std::max(box.top, figure.top); y < std::min(box.bottom, figure.bottom); ++y)
    for (int x = std::max(box.left, figure.left); x < std::min(box.right, figure.right); ++x) {
      const std::uint32_t argb = picture->GetBits()[(y - box.top) * picture->GetWidth() + (x - box.left)];
      if (argb >> 24 != 0xFF) continue;
      ++covered;
      const std::uint8_t* drawn = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
      const int channels[] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(drawn[c] - channels[c]) <= 8;
      shown += same;
    }
  ASSERT_GT(covered, 200) << "her figure stands over most of the lantern";
  EXPECT_EQ(shown, covered) << "the lantern drawn over her";

  Click(point->x, point->y);
  EXPECT_TRUE(UpdatesUntil(found, 200)) << "taken at one click";
}

class SearchLevelGolden : public SearchLevelTest {
 protected:
  // The trace is written by the software run when the goldens are updated;
  // every other run, on either path, must give the same text.
  void ExpectGoldenTrace(const std::string& text) const {
    const std::string path =
        (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/screens/golden/search_level_scripted_trace.txt").string();
    if (test_support::UpdatingGolden() && Software()) return test_support::write_file(path, text);
    EXPECT_EQ(text, test_support::read_file(path))
        << "differs from " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
  }
};

// The night level a second into its play: the scene in the dark with the
// seller's torch, the moon, the fireflies and the panel; and the mission's
// end with its lantern raised.
TEST_P(SearchLevelGolden, TheNightSceneAtTheStart) {
  ASSERT_NE(NightLevel(), nullptr);
  PlayFor(1000);
  const std::string name = "search_level_start";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

TEST_P(SearchLevelGolden, TheMissionOverAnimation) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  desktop->mission()->complete();
  PlayFor(1200);
  const std::string name = "search_level_mission_over";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

// The night level played through by clicks on the scene: each find clicked
// until the seller, his torch lighting it, has taken it, and the level is
// complete; the trace of the play is the same on every run and both paths,
// and so is the picture of the opened chest.
TEST_P(SearchLevelGolden, TheNightLevelFoundByClicks) {
  gui::GameDesktopSearching* desktop = NightLevel();
  ASSERT_NE(desktop, nullptr);
  const auto& items = *desktop->items();
  const logic::Seller& seller = *desktop->game().seller();
  const auto mission = std::dynamic_pointer_cast<logic::SearchMissionBase>(desktop->mission());
  ASSERT_NE(mission, nullptr);
  NightFindsScript script([this](int x, int y) { Click(x, y); }, [this] { app->UpdateAfter(20); });
  for (const char* id : night_finds) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(script.Find(items, seller, id)) << "the seller took it\n" << script.trace.str();
    script.trace << script.updates() << " took " << id << ", " << mission->remaining_count() << " to find\n";
    if (std::string(id) == "driftwood-chest") {
      // The chest open with the necklace inside, the seller beside it with his torch.
      PresentFrame();
      const std::string name = "search_level_chest_open";
      EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()),
                "");
    }
  }
  ASSERT_TRUE(script.Play([this] { return top<gui::LevelCompleteScreen>() != nullptr; }, 500));
  script.trace << script.updates() << " level complete\n";
  ExpectGoldenTrace(script.trace.str());
}

INSTANTIATE_TEST_SUITE_P(Software, SearchDesktopFlowTest, ::testing::Values(Display::software), DisplayName);
INSTANTIATE_TEST_SUITE_P(BothPaths, SearchLevelGolden, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test
