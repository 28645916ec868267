// The perks card of a player on the first beach (seller speed half bought,
// the shark's hits perk full, 70 experience left) over the campaign map,
// on the software display and on the 3-D path:
// tests/screens/golden/perks_screen.png and perks_screen_direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R PerksScreenGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "screens/both_paths_fixture.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace core = corva::tidewell::core;
using namespace corva::tidewell::gui;
using screens_test::Display;

const std::string cove = "driftwood-cove";

class PerksScreenGolden : public screens_test::BothPathsTest {
 protected:
  void LogInMarina() {
    ASSERT_TRUE(NameNewPlayer());
    auto& player = *session().current_profile()->find_property<core::CampaignPlayer>();
    player.set_story_shown();
    player.add_decor_experience(cove, 70);
    player.set_perk_value(cove, core::perk_seller_speed, 0.5F);
    player.set_perk_value(cove, core::perk_shark_damage_hits, 1.0F);
  }

  core::Session& session() const { return screens().session_controller()->session(); }
};

TEST_P(PerksScreenGolden, TheCardOfAPlayerOnTheFirstBeach) {
  LogInMarina();
  screens().session_controller()->show_modal(std::make_shared<PerksScreen>(screens()));
  ASSERT_TRUE(FramesUntil([this] { return top<PerksScreen>() != nullptr; }, 100));
  PlayFor(1500);
  const std::string name = "perks_screen";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PerksScreenGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
