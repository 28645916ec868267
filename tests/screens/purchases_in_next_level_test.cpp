// What the upgrades screen buys is in the very next level started from it,
// as it is after the game is started again: the whole way through the real
// screens of the packed game, from the main menu and the campaign map to
// the upgrades, a building and a decor bought, each replacing the one of its
// kind, and on to the level's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "screens/packed_campaign_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

class PurchasesInTheNextLevel : public PackedCampaignTest {
 protected:
  static inline const std::string cove = "driftwood-cove";

  // Marina has passed the cove's first three days with money to spend: the
  // fourth, a day level, needs the snack hut.
  void PassTheFirstThreeDays() {
    campaign().set_story_shown();
    for (unsigned i = 0; i < 3; ++i) {
      const std::string level = session().level(cove, i).level_id();
      campaign().set_level_state(cove, level, core::level_state_passed);
      campaign().set_level_result(cove, level, std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
    }
    campaign().add_money(2000);
    session().set_current_beach(cove);
  }

  // From the main menu by the saved game and the campaign map to the upgrades.
  gui::UpgradesScreen::Impl& OpenTheUpgrades() {
    EXPECT_NO_FATAL_FAILURE(OpenTheMap());
    ClickOn(*top<gui::CampaignScreen>()->play_button());
    EXPECT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 5000, true));
    Settle();
    return top<gui::UpgradesScreen>()->impl();
  }

  // A quick hand: the pointer comes onto the offer and clicks within one
  // update, so the offer's hover and the purchase are handled together.
  void QuickClickOn(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    Click(at.x + size.width / 2, at.y + size.height / 2);
    RunFor(100, true);
  }

  void BuyTheSnackHutAndTheFlowerBed(gui::UpgradesScreen::Impl& upgrades) {
    for (const auto& [slot, button] : upgrades.building_buttons)
      if (button->upgrade_id() == "snack-hut") {
        QuickClickOn(*button);
        break;
      }
    ClickOn(*upgrades.decors_tab);
    for (const auto& [slot, button] : upgrades.decor_buttons)
      if (button->upgrade_id() == "cove-flower-bed") {
        QuickClickOn(*button);
        break;
      }
    ASSERT_TRUE(campaign().is_building_upgrade_exists(cove, "snack-hut"));
    ASSERT_EQ(campaign().decor_upgrade(cove, "cove-flowers"), 1) << "the flower bed";
  }

  // Play from the upgrades, through the day's task card, into the level.
  gui::GameDesktop& PlayFrom(gui::UpgradesScreen::Impl& upgrades) {
    ClickOn(upgrades.start_button);
    EXPECT_NO_FATAL_FAILURE(PlayFromTheTaskCard());
    return dynamic_cast<gui::GameDesktop&>(*top<gui::GameScreen>()->desktop());
  }

  // The ids of the decors the level draws, visible ones only.
  static std::vector<std::string> ShownDecors(const gui::GameDesktop& level) {
    std::vector<std::string> ids;
    const gui::RendererManager& renderers = level.renderer_manager();
    for (unsigned i = 0; i < renderers.count(); ++i) {
      const auto renderer = std::dynamic_pointer_cast<gui::DecorRenderer>(renderers.renderer(i));
      const auto decor = renderer ? renderer->decor() : nullptr;
      if (decor && decor->visible()) ids.push_back(decor->id());
    }
    return ids;
  }
  static std::vector<std::string> ShownBuildings(const gui::GameDesktop& level) {
    std::vector<std::string> ids;
    for (const auto& building : level.game().buildings()) {
      const auto property = gui::building_common_property(*building);
      if (property && property->is_visible()) ids.push_back(building->name());
    }
    return ids;
  }
  static bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }

  void ExpectThePurchasesInTheScene(const gui::GameDesktop& level) {
    const std::vector<std::string> decors = ShownDecors(level);
    EXPECT_TRUE(Has(decors, "cove-flower-bed")) << "the bought flower bed";
    EXPECT_FALSE(Has(decors, "cove-flower-pots")) << "the pots it replaced";
    EXPECT_TRUE(Has(decors, "cove-palm-sapling")) << "what was not replaced stays";
    const std::vector<std::string> buildings = ShownBuildings(level);
    EXPECT_TRUE(Has(buildings, "snack-hut")) << "the bought snack hut";
    EXPECT_FALSE(Has(buildings, "water-cart")) << "the cart it replaced";
  }
};

TEST_F(PurchasesInTheNextLevel, ABuildingAndADecorBoughtAreInTheLevelPlayedNextAndAfterANewStart) {
  StartAsNewPlayer();
  PassTheFirstThreeDays();
  auto& upgrades = OpenTheUpgrades();
  BuyTheSnackHutAndTheFlowerBed(upgrades);
  ExpectThePurchasesInTheScene(PlayFrom(upgrades));

  // A new start, with the level left unfinished: the purchases were saved
  // when it began.
  RestartPackedGame();
  ASSERT_TRUE(RunUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 20000, true));
  Settle();
  ASSERT_EQ(session().current_level_id(), session().level(cove, 3).level_id());
  ExpectThePurchasesInTheScene(PlayFrom(OpenTheUpgrades()));
}

}  // namespace
}  // namespace screens_test
