// The click chain's gauge on the panel over lantern bay's first level, at
// stages 0 to 3 (one to four links), cut out of the presented frames and
// stacked top to bottom, on the software display and on the 3-D path:
// tests/screens/golden/click_chain_stages.png and ..._direct3d.png.
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R ClickChainGolden
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

// The gauge with its stars, between the task slots and the gold time.
constexpr int cut_left = 640, cut_top = 6, cut_width = 140, cut_height = 50;

test_support::RgbaPicture Cut(const test_support::RgbaPicture& frame) {
  return test_support::Cropped(frame, cut_left, cut_top, cut_width, cut_height);
}

class ClickChainGolden : public screens_test::BothPathsTest {};

TEST_P(ClickChainGolden, TheGaugeAtEachStage) {
  GameDesktop* desktop = DesktopOfLevel("lantern-bay", 0);
  ASSERT_NE(desktop, nullptr);
  PlayFor(2000);
  ClickChainAnimationController& chain = desktop->click_chain_controller();
  test_support::RgbaPicture stages{cut_width, 0, {}};
  for (int stage = 0; stage < 4; ++stage) {
    chain.add_step();
    PlayFor(600);
    ASSERT_EQ(chain.stage_position(), stage);
    const test_support::RgbaPicture part = Cut(PresentedFrame());
    stages.rgba.insert(stages.rgba.end(), part.rgba.begin(), part.rgba.end());
    stages.height += cut_height;
  }
  const std::string name = Software() ? "click_chain_stages" : "click_chain_stages_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, stages), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ClickChainGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
