// The campaign map of a player on the first beach (the first level passed
// with gold, the second passed, the third to play, two progress flags up) on
// the software display and on the 3-D path:
// tests/screens/golden/campaign_map.png and campaign_map_direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R CampaignScreenGolden
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/controls/CampaignMarkerState.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "screens/both_paths_fixture.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace core = corva::tidewell::core;
using namespace corva::tidewell::gui;
using screens_test::Display;

const std::string cove = "driftwood-cove";

class CampaignScreenGolden : public screens_test::BothPathsTest {
 protected:
  // Marina, new, with her first two levels passed.
  void LogInMarina() {
    ASSERT_TRUE(NameNewPlayer());
    auto& player = *session().current_profile()->find_property<core::CampaignPlayer>();
    player.set_story_shown();
    for (const auto& [index, result] : {std::pair{0u, core::level_result_gold_time}, {1u, core::level_result_completed}}) {
      const std::string level = session().level(cove, index).level_id();
      player.set_level_state(cove, level, core::level_state_passed);
      player.set_level_result(cove, level, std::make_shared<core::CampaignLevelResult>(result));
    }
    player.set_campaign_progress_index(cove, 2);
  }

  core::Session& session() const { return screens().session_controller()->session(); }
};

TEST_P(CampaignScreenGolden, TheMapOfAPlayerOnTheFirstBeach) {
  LogInMarina();
  screens().session_controller()->change_screen(create_campaign_screen(screens()));
  ASSERT_TRUE(FramesUntil([this] { return top<CampaignScreen>() != nullptr; }, 100));
  PlayFor(1500);
  const std::string name = "campaign_map";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

// The first level's gold marker shines from 0.4 s on the map: its glint
// sweeps over the star once, on the face of the marker's disc alone (its rim,
// and the log and the sand round the disc, stay as they are), and the marker then stays as it is until
// its shine starts again (at 2.6 s its time goes back to 0, at 3.0 s it runs
// again); a glint coming round by itself before then would show as a white
// sliver at the left of the star.
TEST_P(CampaignScreenGolden, TheGoldMarkersGlintSweepsOnceAShine) {
  LogInMarina();
  screens().session_controller()->change_screen(create_campaign_screen(screens()));
  CampaignScreen* map = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (map = top<CampaignScreen>()) != nullptr; }, 100));
  const CampaignLevelMarkersControl::Marker& first = map->markers()->built_markers().front();
  ASSERT_EQ(first.state, CampaignMarkerState::complete_gold);
  const auto at = first.button->absolute_position();
  const auto size = first.button->dimensions();
  const auto marker = [&] { return test_support::Cropped(PresentedFrame(), at.x, at.y, size.width, size.height); };
  PlayFor(700);
  const test_support::RgbaPicture sweeping = marker();
  PlayFor(800);
  const test_support::RgbaPicture swept = marker();
  EXPECT_NE(test_support::FirstDifference(sweeping, swept), "") << "the glint sweeps over the star";
  // The disc's face, within its rim, has a radius of 16 pixels about the marker's middle.
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      if (std::hypot(x + 0.5 - size.width / 2.0, y + 0.5 - size.height / 2.0) <= 16.5) continue;
      const std::size_t at = (static_cast<std::size_t>(y) * sweeping.width + x) * 4;
      ASSERT_TRUE(std::equal(&sweeping.rgba[at], &sweeping.rgba[at] + 4, &swept.rgba[at]))
          << "the glint shows off the disc's face at " << x << ", " << y;
    }
  for (int elapsed = 1500; elapsed < 2800; elapsed += 60) {
    PlayFor(60);
    ASSERT_EQ(test_support::FirstDifference(marker(), swept), "") << "at " << elapsed + 60 << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CampaignScreenGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
