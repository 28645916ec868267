// The night's darkness and the torch over driftwood cove, laid over a level
// of the packed game as the search level lays it: the cove's darkness with
// its campfire glow, the torch lighting the sand around the seller, on the
// software display (translucent black with the light's hole) and on the 3-D
// path (the multiplying grid with the light added):
// tests/screens/golden/lighting_cove_torch.png and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R LightingGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/DarknessControl.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

class LightingGolden : public screens_test::BothPathsTest {};

TEST_P(LightingGolden, TheCoveAtNightWithTheTorch) {
  GameDesktop* desktop = DesktopOfLevel("driftwood-cove", 0);
  ASSERT_NE(desktop, nullptr);
  const std::string mask = corva::kite::properties_skin()->value("root/game-searching/darkness-mask/driftwood-cove",
                                                                  "path", "");
  ASSERT_FALSE(mask.empty()) << "the cove's darkness is in the skin";
  auto darkness = std::make_shared<DarknessControl>(*desktop);
  darkness->set_dimensions({1024, 768});
  darkness->set_level_darkening(corva::tidewell::core::data_path(mask));
  // The torch comes to its place from the screen's corners and edges, the
  // darkness drawn on the way: it leaves no trace of where it was.
  for (const corva::math::Point2<int> place : {corva::math::Point2<int>{1010, 10}, {-30, 700}, {512, 760}, {0, 0},
                                               {556, 517}, {560, 520}}) {
    darkness->set_torch_position(place);
    Frame();
  }
  PlayFor(80);
  const std::string name = Software() ? "lighting_cove_torch" : "lighting_cove_torch_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, test_support::Cropped(PresentedFrame(), 256, 192, 640, 480)),
            "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, LightingGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
