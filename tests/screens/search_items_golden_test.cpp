// The night level of driftwood-cove played as the player sees it: the seller
// stands with her torch beside the storm lantern, the mouse is over the lit
// lantern (the grabbing hand), a hint rings it with stars; on the software
// display and on the 3-D path: tests/screens/golden/search_items_lantern_hint.png
// and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R SearchItemsGolden
#include <gtest/gtest.h>

#include <string>

#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/ItemCursorControl.hpp"
#include "gui/screens/GameScreen.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;
using Point = corva::math::Point2<int>;

constexpr int cut_size = 200;

class SearchItemsGolden : public screens_test::BothPathsTest {};

TEST_P(SearchItemsGolden, TheLitLanternUnderTheHandRingedByAHint) {
  GameScreen* level = PlayLevelOf("driftwood-cove", 2);
  ASSERT_NE(level, nullptr);
  auto* desktop = dynamic_cast<GameDesktopSearching*>(level->desktop());
  ASSERT_NE(desktop, nullptr);
  GameDesktopSearching::Impl& impl = desktop->impl();
  const auto lantern = impl.scene_item("storm-lantern");
  const auto bounds = item_visual_property(*lantern)->bounds();
  const Point middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};

  bool arrived = false;
  impl.move_seller(desktop->game().seller(), Point{bounds.right + 40, middle.y}, [&arrived] { arrived = true; });
  ASSERT_TRUE(UpdatesUntil([&] { return arrived; }, 1000)) << "the seller walks to the lantern";
  MoveMouse(middle.x, middle.y);
  app->UpdateAfter(20);
  ASSERT_EQ(impl.cursor->cursor_name(), "hand-take");
  impl.on_hint();
  PlayFor(300);

  const std::string name = Software() ? "search_items_lantern_hint" : "search_items_lantern_hint_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden(
                "screens", name,
                test_support::Cropped(PresentedFrame(), middle.x - cut_size / 2, middle.y - cut_size / 2, cut_size,
                                      cut_size)),
            "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SearchItemsGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
