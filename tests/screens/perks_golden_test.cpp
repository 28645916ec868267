// The perks card of a player on the first beach (seller speed half bought,
// the shark's hits perk full, 70 experience left) over the campaign map,
// and the card of a player without stars who clicked a plus, with a perk's
// tooltip shown, on the software display and on the 3-D path:
// tests/screens/golden/perks_screen.png, perks_screen_refusal.png and
// their _direct3d twins.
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
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/PerkViewBase.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "screens/both_paths_fixture.hpp"
#include "platform/window_messages.hpp"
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

// No stars: a click on the seller's plus says why under the stars; the
// pointer then rests on the item price's plus, whose tooltip stands beside
// it, clear of the prices.
TEST_P(PerksScreenGolden, AClickThatBuysNothingSaysWhyUnderTheStars) {
  ASSERT_TRUE(NameNewPlayer());
  session().current_profile()->find_property<core::CampaignPlayer>()->set_story_shown();
  screens().session_controller()->show_modal(std::make_shared<PerksScreen>(screens()));
  ASSERT_TRUE(FramesUntil([this] { return top<PerksScreen>() != nullptr; }, 100));
  PlayFor(500);
  const auto plus_of = [this](core::PerkKind kind) {
    for (const auto& view : top<PerksScreen>()->perk_views()) {
      if (view->perk_settings().kind() != kind) continue;
      const auto& plus = dynamic_cast<const PerkSliderView&>(*view).plus_button();
      const auto at = plus.absolute_position();
      return corva::math::Point2<int>{at.x + plus.dimensions().width / 2, at.y + plus.dimensions().height / 2};
    }
    return corva::math::Point2<int>{0, 0};
  };
  const auto seller = plus_of(core::perk_seller_speed);
  MoveMouse(seller.x, seller.y);
  Click(seller.x, seller.y);
  Frame();
  const auto item = plus_of(core::perk_item_price);
  MoveMouse(item.x, item.y);
  Frame();
  app->Send(0x02A1, 0, platform::make_lparam(item.x, item.y));
  Frame();
  const std::string name = "perks_screen_refusal";
  EXPECT_EQ(test_support::CompareWithGolden("screens", Software() ? name : name + "_direct3d", PresentedFrame()), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PerksScreenGolden, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
