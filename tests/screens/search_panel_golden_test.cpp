// The search level's panel over driftwood-cove's night level, cut out of the
// presented frames: at the level's start (top half) and after the lantern
// and two starfish were found and the hint used 1.6 s ago (bottom
// half), on the software display and on the 3-D path:
// tests/screens/golden/search_panel.png and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R SearchPanelGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corva/kite/screens/Input.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/ItemsCountControl.hpp"
#include "gui/controls/ItemsCountMissionView.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/SearchMissionBase.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

// The panel's strip, opaque: the scene behind it does not show.
constexpr int strip_height = 88;

InterfaceSearching* PanelOf(GameDesktopSearching& desktop) {
  for (Kite::Widget* widget : desktop.widget().children)
    if (auto* panel = dynamic_cast<InterfaceSearching*>(corva::kite::Control::control_of_widget(widget))) return panel;
  return nullptr;
}

class SearchPanelGolden : public screens_test::BothPathsTest {
 protected:
  test_support::RgbaPicture Strip() { return test_support::Cropped(PresentedFrame(), 0, 0, 1024, strip_height); }

  // As the desktop takes an item: the mission counts it, the panel shows it.
  void Find(GameDesktopSearching& desktop, InterfaceSearching& panel, const std::string& id) {
    const std::shared_ptr<corva::tidewell::logic::Item> item = desktop.items()->find(id);
    ASSERT_NE(item, nullptr) << id;
    std::dynamic_pointer_cast<corva::tidewell::logic::SearchMissionBase>(desktop.mission())->on_item_found(item);
    panel.play_item_taken_effect(item);
  }
};

TEST_P(SearchPanelGolden, ThePanelAtTheStartAndAfterThreeFindsAndAHint) {
  GameScreen* level = PlayLevelOf("driftwood-cove", 2);
  ASSERT_NE(level, nullptr);
  auto* desktop = dynamic_cast<GameDesktopSearching*>(level->desktop());
  ASSERT_NE(desktop, nullptr);
  InterfaceSearching* panel = PanelOf(*desktop);
  ASSERT_NE(panel, nullptr);
  PlayFor(1000);
  test_support::RgbaPicture pictures = Strip();

  for (const char* id : {"storm-lantern", "starfish-red", "starfish-blue"}) Find(*desktop, *panel, id);
  corva::kite::Input input;
  controls_test::ClickButton(input, panel->hint_control().button(), {24, 24});
  ASSERT_FALSE(panel->hint_control().is_charged());
  PlayFor(1600);
  // The counters run with the level's frames: the lantern's icon has swelled and settled.
  const auto view = std::dynamic_pointer_cast<ItemsCountMissionView>(panel->mission_view());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->counters().at(0)->is_complete_shown());
  EXPECT_FALSE(view->counters().at(0)->is_icon_animating());
  const test_support::RgbaPicture after = Strip();
  pictures.rgba.insert(pictures.rgba.end(), after.rgba.begin(), after.rgba.end());
  pictures.height += strip_height;
  const std::string name = Software() ? "search_panel" : "search_panel_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, pictures), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SearchPanelGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
