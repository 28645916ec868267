// The upgrades screen after the cove's third day, the snack hut the fourth
// needs hovered and shown on the beach in place of the water cart, the
// decor tab, and a click on an offer too dear, on the software display and on
// the 3-D path: tests/screens/golden/upgrades_screen_preview.png,
// upgrades_screen_decors.png, upgrades_screen_refusal.png and their
// ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R UpgradesScreenGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "platform/window_messages.hpp"
#include "screens/both_paths_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using screens_test::Display;

class UpgradesScreenGolden : public screens_test::BothPathsTest {
 protected:
  // A new player with the cove's first three days passed and 1240 coins, on
  // the upgrades screen.
  std::shared_ptr<gui::UpgradesScreen> OpenAfterTheThirdDay() {
    EXPECT_TRUE(FramesUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 400));
    for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    Key(platform::VK_RETURN);
    core::Session& session = screens().session_controller()->session();
    EXPECT_TRUE(FramesUntil([&] { return session.has_current_profile(); }, 100));
    const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
    const std::string cove = "driftwood-cove";
    for (unsigned i = 0; i < 3; ++i)
      player->set_level_state(cove, session.level(cove, i).level_id(), core::level_state_passed);
    session.set_current_beach(cove);
    player->add_money(1240 - player->money());

    const auto screen = std::shared_ptr<gui::UpgradesScreen>(gui::UpgradesScreen::make(screens()));
    screens().session_controller()->change_screen(screen);
    EXPECT_TRUE(FramesUntil([&] { return screens().top_screen() == screen.get(); }, 400));
    Frame();
    Frame();
    Frame();
    return screen;
  }
};

TEST_P(UpgradesScreenGolden, TheNextDaysBuildingPreviewedOnTheBeach) {
  const auto screen = OpenAfterTheThirdDay();
  const gui::BuildingUpgradeButton& hut = *screen->impl().building_buttons.at(0);
  ASSERT_EQ(hut.upgrade_id(), "snack-hut");
  const auto at = hut.absolute_position();
  MoveMouse(at.x + 40, at.y + 30);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_FALSE(screen->impl().preview_buildings.empty());
  const std::string name = "upgrades_screen_preview";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

// The decor tab: every price and experience plate with its number whole.
TEST_P(UpgradesScreenGolden, TheDecorTabsPricesAndExperienceOnTheirPlates) {
  const auto screen = OpenAfterTheThirdDay();
  const auto tab = screen->impl().decors_tab->absolute_position();
  MoveMouse(tab.x + 60, tab.y + 18);
  Click(tab.x + 60, tab.y + 18);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_FALSE(screen->impl().decor_buttons.empty());
  MoveMouse(1000, 740);
  for (int i = 0; i < 4; ++i) Frame();
  const std::string name = "upgrades_screen_decors";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

// A click on an offer dearer than the money: the line beside the money says so.
TEST_P(UpgradesScreenGolden, AClickOnAnOfferTooDearSaysSoBesideTheMoney) {
  const auto screen = OpenAfterTheThirdDay();
  const auto player = screens().session_controller()->session().current_profile()->find_property<core::CampaignPlayer>();
  player->add_money(300 - player->money());
  screen->impl().refresh_pending = true;
  for (int i = 0; i < 2; ++i) Frame();
  const gui::BuildingUpgradeButton& hut = *screen->impl().building_buttons.at(0);
  const auto at = hut.absolute_position();
  MoveMouse(at.x + 40, at.y + 30);
  Click(at.x + 40, at.y + 30);
  MoveMouse(1000, 740);
  for (int i = 0; i < 4; ++i) Frame();
  const std::string name = "upgrades_screen_refusal";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, UpgradesScreenGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
