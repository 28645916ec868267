// The panel over the first level of each sample beach, slid in, with a
// customer bonus in its slot, on the software display and on the 3-D path:
// tests/screens/golden/in_game_panel_<beach>.png and ..._direct3d.png.
// The panel must leave the beach's buildings, lounges, bin and cloakroom free.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at every one:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R InGamePanelGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/desktop/GameDesktop.hpp"
#include "gui/screens/GameScreen.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using screens_test::Display;

class InGamePanelGolden : public screens_test::BothPathsTest {
 protected:
  // Half the time of a double-pay bonus gone, its bar half run down.
  void ShowBonus(GameScreen* level) {
    ASSERT_NE(level, nullptr);
    auto* desktop = dynamic_cast<GameDesktop*>(level->desktop());
    ASSERT_NE(desktop, nullptr);
    const auto bonus = std::make_shared<logic::IncMoneyBonus>(std::make_shared<logic::CustomerBonusProperty>(
        logic::bonus::bonus_inc_money, std::make_shared<logic::IncMoneyBonusParameters>(12.0f, 2.0f)));
    desktop->game().add_action(logic::make_game_action_bonus_appeared(bonus));
    bonus->update(6);
  }

  void Check(const std::string& beach) {
    const std::string name = "in_game_panel_" + beach;
    EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()),
              "");
  }
};

TEST_P(InGamePanelGolden, OverTheFirstLevelOfDriftwoodCove) {
  ShowBonus(PlayLevelOf("driftwood-cove", 0));
  PlayFor(3000);
  Check("driftwood_cove");
}

TEST_P(InGamePanelGolden, OverTheFirstLevelOfLanternBay) {
  ShowBonus(PlayLevelOf("lantern-bay", 0));
  PlayFor(3000);
  Check("lantern_bay");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, InGamePanelGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
