// Every perk of both beaches of the packed game, bought on the perks card as
// a player buys it: a perk shown as a switch is one purchase at the whole
// price it shows; a perk shown as a slider is its settings' steps, each at
// the price shown for it; and every perk bought stays bought through a save
// and a new start of the game.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkSettings.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

class EveryPerkOfBothBeaches : public OwnScreenTest {
 protected:
  static inline const std::string beaches[] = {"driftwood-cove", "lantern-bay"};

  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietlyWithPlayer();
  }

  core::CampaignPlayer& campaign() const { return *session().current_profile()->find_property<core::CampaignPlayer>(); }
  int experience() const { return campaign().decor_experience(session().current_beach_id()); }
  float value(core::PerkKind kind) const { return campaign().perk_value(session().current_beach_id(), kind); }

  gui::PerksScreen& ShowPerksOf(const std::string& beach) {
    session().set_current_beach(beach);
    auto screen = std::make_shared<gui::PerksScreen>(screens());
    ShowModal(screen);
    return *screen;
  }
  void ClosePerks() {
    screens().pop_screen();
    RunFor(100, true);
  }

  // The switch's price shown, then charged by a click, fills it whole.
  void BuySwitch(gui::PerkButtonView& view) {
    const core::PerkSettings& perk = view.perk_settings();
    EXPECT_EQ(view.price_text(), std::to_wstring(perk.price())) << "its whole price";
    const int before = experience();
    ClickOn(view.check_button());
    EXPECT_EQ(std::to_wstring(before - experience()), view.price_text()) << "charged as shown";
    EXPECT_EQ(value(perk.kind()), 1.0F) << "one purchase, whatever its steps";
    EXPECT_TRUE(view.check_button().is_checked());
  }

  // Each of the slider's steps is charged the price shown for it.
  void BuySlider(gui::PerkSliderView& view) {
    const core::PerkSettings& perk = view.perk_settings();
    const int page_size = gui::perk_page_size(perk);
    for (int step = 1; step <= page_size; ++step) {
      SCOPED_TRACE(step);
      const std::wstring shown = view.price_text();
      const int before = experience();
      ClickOn(view.plus_button());
      RunUntil([&] { return !view.is_animating(); }, 3000, true);
      EXPECT_EQ(std::to_wstring(before - experience()), shown) << "charged as shown";
      EXPECT_EQ(value(perk.kind()), gui::perk_value_of_steps(step, page_size));
    }
    EXPECT_FALSE(view.plus_button().is_enabled()) << "nothing more to buy";
  }

  // After a new start, as the card shows the player every perk full.
  void ExpectEveryPerkShownBought(gui::PerksScreen& screen) {
    for (const auto& view : screen.perk_views()) {
      const core::PerkSettings& perk = view->perk_settings();
      SCOPED_TRACE(core::name_of(perk.kind()));
      EXPECT_EQ(value(perk.kind()), 1.0F);
      if (auto* button = dynamic_cast<gui::PerkButtonView*>(view.get())) {
        EXPECT_TRUE(button->check_button().is_checked()) << "shown on";
        EXPECT_FALSE(button->check_button().is_enabled()) << "and kept";
      } else if (auto* slider = dynamic_cast<gui::PerkSliderView*>(view.get())) {
        EXPECT_EQ(slider->level(), gui::perk_page_size(perk));
        EXPECT_FALSE(slider->plus_button().is_enabled());
      }
    }
  }

  // The game closed and started again as the program does, with the quiet
  // controller in place and Marina logged in again.
  void StartAgain() {
    RestartPackedGame();
    QuietTheController();
    corva::kite::skin()->load_resources("Common");
    ASSERT_NE(profiles().find("Marina"), nullptr) << "saved";
    session().set_current_profile(profiles().find("Marina"));
  }
};

TEST_F(EveryPerkOfBothBeaches, EachIsBoughtAtThePriceItShowsAndStaysBoughtAfterANewStart) {
  std::map<std::string, int> left;
  for (const std::string& beach : beaches) {
    SCOPED_TRACE(beach);
    session().set_current_beach(beach);
    campaign().add_decor_experience(beach, 5000);
    auto& screen = ShowPerksOf(beach);
    ASSERT_FALSE(screen.perk_views().empty());
    for (const auto& view : screen.perk_views()) {
      const core::PerkKind kind = view->perk_settings().kind();
      SCOPED_TRACE(core::name_of(kind));
      auto* button = dynamic_cast<gui::PerkButtonView*>(view.get());
      auto* slider = dynamic_cast<gui::PerkSliderView*>(view.get());
      ASSERT_EQ(button != nullptr, gui::is_switch_perk(kind)) << "a switch exactly for the on/off kinds";
      if (button != nullptr) BuySwitch(*button);
      if (slider != nullptr) BuySlider(*slider);
    }
    left[beach] = experience();
    ClosePerks();
  }

  StartAgain();
  for (const std::string& beach : beaches) {
    SCOPED_TRACE(beach);
    auto& screen = ShowPerksOf(beach);
    EXPECT_EQ(experience(), left[beach]) << "nothing refunded or charged again";
    ExpectEveryPerkShownBought(screen);
    ClosePerks();
  }
}

}  // namespace
}  // namespace screens_test
