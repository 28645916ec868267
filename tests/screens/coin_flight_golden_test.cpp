// Coins in flight after a payment on the first level, as the 3-D display
// presents them: five coins on their curves towards the money plate, with
// the stars they shed, over the floating amount. The software display flies
// no coins.
//
// After an intended change, regenerate and look at the picture:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R CoinFlightGolden
#include <gtest/gtest.h>

#include "gui/desktop/GameDesktop.hpp"
#include "gui/screens/GameScreen.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

class CoinFlightGoldenTest : public screens_test::BothPathsTest {};

TEST_P(CoinFlightGoldenTest, CoinsFlyToTheMoneyPlateAfterAPayment) {
  GameScreen* level = PlayLevelOf("driftwood-cove", 0);
  ASSERT_NE(level, nullptr);
  auto* desktop = dynamic_cast<GameDesktop*>(level->desktop());
  ASSERT_NE(desktop, nullptr);
  desktop->add_money(25, {520, 560});
  PlayFor(400);
  EXPECT_EQ(test_support::CompareWithGolden("screens", "coin_flights_direct3d", PresentedFrame()), "");
}

INSTANTIATE_TEST_SUITE_P(Direct3D, CoinFlightGoldenTest, ::testing::Values(Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
