// Two customer bonuses' effects on lantern bay's first level, cut out of
// presented frames, on the software display and on the 3-D path (the
// effects have no gate of their own, so both show them): the seller-speed
// trail under the seller walking left (tests/screens/golden/
// bonus_effect_trail.png and ..._direct3d.png) and the freeze-mood mark on a
// waiting customer's balloon (bonus_effect_balloon.png and ..._direct3d.png).
//
// After an intended change, regenerate the pictures (each path in a process
// of its own) and look at both:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R BonusEffectGolden
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BonusesEffectsControl.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/SellerSpeedBonusEffectView.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"
#include "screens/support/visitors.hpp"

namespace {

using namespace corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using screens_test::Display;

constexpr int cut_width = 240, cut_height = 160;

class KindBonus : public logic::BonusBase {
 public:
  using BonusBase::BonusBase;
  void apply(logic::BonusManager*) override {}
};

// The box centred on the point, kept inside the frame.
test_support::RgbaPicture Cut(const test_support::RgbaPicture& frame, int x, int y) {
  const int left = std::clamp(x - cut_width / 2, 0, frame.width - cut_width);
  const int top = std::clamp(y - cut_height / 2, 0, frame.height - cut_height);
  return test_support::Cropped(frame, left, top, cut_width, cut_height);
}

class BonusEffectGolden : public screens_test::BothPathsTest {};

TEST_P(BonusEffectGolden, TheTrailUnderTheWalkingSeller) {
  GameDesktop* desktop = DesktopOfLevel("lantern-bay", 0);
  ASSERT_NE(desktop, nullptr);
  PlayFor(1000);
  desktop->bonus_effects().on_game_action(
      logic::make_game_action_bonus_appeared(std::make_shared<KindBonus>(logic::bonus::bonus_seller_speed)));
  const auto seller = desktop->game().seller();
  const auto walk = subject_trajectory_controller(*seller);
  ASSERT_NE(walk, nullptr);
  const auto start = seller->position();
  walk->move_to({static_cast<int>(start.x) - 240, static_cast<int>(start.y)}, {});
  PlayFor(500);
  const auto* view = dynamic_cast<const SellerSpeedBonusEffectView*>(desktop->bonus_effects().view());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->shown(), nullptr) << "the seller walks";
  const auto at = seller->position();
  const test_support::RgbaPicture part = Cut(PresentedFrame(), static_cast<int>(at.x), static_cast<int>(at.y) - 40);
  const std::string name = Software() ? "bonus_effect_trail" : "bonus_effect_trail_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, part), "");
}

TEST_P(BonusEffectGolden, TheMarkOnAWaitingCustomersBalloon) {
  GameDesktop* desktop = DesktopOfLevel("lantern-bay", 0);
  ASSERT_NE(desktop, nullptr);
  const auto arrivals = std::make_shared<screens_test::Visitors>();
  desktop->add_listener(arrivals);
  ASSERT_TRUE(UpdatesUntil([&] { return !arrivals->customers.empty(); }, 120 * 50));
  const auto customer = arrivals->customers.front();
  UpdatesUntil([] { return false; }, 2 * 50);
  obj_selector_property(*customer)->select({0, 0});
  ASSERT_TRUE(UpdatesUntil([&] { return customer->order().unserved_count() > 0; }, 120 * 50));
  PlayFor(500);
  desktop->bonus_effects().on_game_action(
      logic::make_game_action_bonus_appeared(std::make_shared<KindBonus>(logic::bonus::bonus_freeze_mood)));
  PlayFor(300);
  const auto balloon = customer_common_property(*customer)->order_control();
  const auto corner = balloon->absolute_position();
  const test_support::RgbaPicture part = Cut(PresentedFrame(), corner.x + 48, corner.y + 42);
  const std::string name = Software() ? "bonus_effect_balloon" : "bonus_effect_balloon_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, part), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BonusEffectGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
