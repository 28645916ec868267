// The perks card over the packed game, shown on its own above a quiet
// controller with a player on the first beach: buying and refunding at
// every limit (nothing, the top, too little experience), the line that
// says why a click bought nothing, tooltips that leave the prices readable,
// the experience shown, the spending of what is left on leaving, the ways
// out, and the tutorial's call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkSettings.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialViewBase.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"
#include "session/sample_session.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

const std::string cove = "driftwood-cove";

// The first beach offers seller speed (120 in 4 steps), item price (160 in
// 4), waiting time (100 in 4), bonus lifetime (60 in 2), and on/off: shark
// damage hits (90) and hint recharge time (50 in 2).
class PerksScreenTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietlyWithPlayer();
  }

  gui::PerksScreen& ShowPerks() {
    auto screen = std::make_shared<gui::PerksScreen>(screens());
    screen->set_close_handler([this] { ++closes; });
    screen->set_play_handler([this] { ++plays; });
    ShowModal(screen);
    return *screen;
  }

  core::CampaignPlayer& campaign() const { return *session().current_profile()->find_property<core::CampaignPlayer>(); }
  int experience() const { return campaign().decor_experience(cove); }
  void set_experience(int amount) { campaign().add_decor_experience(cove, amount - experience()); }
  float value(core::PerkKind kind) const { return campaign().perk_value(cove, kind); }

  template <class View>
  View& view_of(gui::PerksScreen& screen, core::PerkKind kind) {
    for (const auto& view : screen.perk_views()) {
      if (view->perk_settings().kind() == kind) return dynamic_cast<View&>(*view);
    }
    throw std::runtime_error("no view of the perk");
  }
  std::wstring shown_experience(gui::PerksScreen& screen) const { return screen.experience().spot().text(); }
  std::wstring refusal(gui::PerksScreen& screen) const { return screen.refusal_line().spot().text(); }

  int closes = 0;
  int plays = 0;
};

TEST_F(PerksScreenTest, EveryPerkOfTheBeachHasItsViewInItsColumn) {
  set_experience(100);
  auto& screen = ShowPerks();
  std::vector<core::PerkKind> kinds;
  for (const auto& view : screen.perk_views()) kinds.push_back(view->perk_settings().kind());
  EXPECT_EQ(kinds, (std::vector<core::PerkKind>{core::perk_seller_speed, core::perk_item_price, core::perk_waiting_time,
                                                core::perk_bonus_lifetime, core::perk_shark_damage_hits,
                                                core::perk_hint_recharge_time}));
  EXPECT_NE(dynamic_cast<gui::PerkSliderView*>(screen.perk_views()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<gui::PerkButtonView*>(screen.perk_views()[4].get()), nullptr);
  EXPECT_EQ(screen.perk_views()[1]->position(), (corva::math::Point2<int>{24, 250}));
  EXPECT_EQ(shown_experience(screen), L"100");
}

TEST_F(PerksScreenTest, AStepBoughtByClickCostsItsPriceAndARefundGivesItBack) {
  set_experience(100);
  auto& screen = ShowPerks();
  ClickOn(view_of<gui::PerkSliderView>(screen, core::perk_seller_speed).plus_button());
  EXPECT_FLOAT_EQ(value(core::perk_seller_speed), 0.25F);
  EXPECT_EQ(experience(), 70);
  EXPECT_EQ(shown_experience(screen), L"70");

  // The hint's switch, of two steps in its settings, is bought whole at
  // the price it shows.
  auto& hint = view_of<gui::PerkButtonView>(screen, core::perk_hint_recharge_time);
  EXPECT_EQ(hint.price_text(), L"50");
  ClickOn(hint.check_button());
  EXPECT_FLOAT_EQ(value(core::perk_hint_recharge_time), 1.0F);
  EXPECT_EQ(experience(), 20);
  ClickOn(hint.price_button());  // the price button toggles it back: a refund
  EXPECT_FLOAT_EQ(value(core::perk_hint_recharge_time), 0.0F);
  EXPECT_EQ(experience(), 70);
  EXPECT_EQ(shown_experience(screen), L"70");
}

const std::wstring too_few_stars = L"Not enough stars for that yet!";

using Box = corva::math::Rectangle2<int>;
Box BoxOf(const corva::kite::Control& control) { return {control.absolute_position(), control.dimensions()}; }

// The part of a perk's view a case clicks.
using Part = std::function<const corva::kite::Control&(gui::PerkViewBase&)>;
const Part plus = [](gui::PerkViewBase& view) -> const corva::kite::Control& {
  return dynamic_cast<gui::PerkSliderView&>(view).plus_button();
};
const Part icon = [](gui::PerkViewBase& view) -> const corva::kite::Control& {
  return dynamic_cast<gui::PerkSliderView&>(view).icon_button();
};
const Part switch_button = [](gui::PerkViewBase& view) -> const corva::kite::Control& {
  return dynamic_cast<gui::PerkButtonView&>(view).check_button();
};
const Part buy_button = [](gui::PerkViewBase& view) -> const corva::kite::Control& {
  return dynamic_cast<gui::PerkButtonView&>(view).price_button();
};

// A plus or a switch the stars do not pay for is closed, but a click on it
// says why it bought nothing, under the stars; one that pays buys and says
// nothing, and a full perk's closed buttons say nothing.
TEST_F(PerksScreenTest, AClickThatBuysNothingSaysWhyInTheLineUnderTheStars) {
  struct Case {
    const char* name;
    int experience;
    core::PerkKind kind;
    bool full;
    Part part;
    std::wstring said;
    int spent;
    float value_after;
  };
  const Case cases[] = {
      {"a plus the stars fall short of", 29, core::perk_seller_speed, false, plus, too_few_stars, 0, 0.0F},
      {"an icon the stars fall short of", 20, core::perk_item_price, false, icon, too_few_stars, 0, 0.0F},
      {"a switch the stars fall short of", 49, core::perk_hint_recharge_time, false, switch_button, too_few_stars, 0,
       0.0F},
      {"a buy button the stars fall short of", 20, core::perk_shark_damage_hits, false, buy_button, too_few_stars, 0,
       0.0F},
      {"a plus the stars pay for", 30, core::perk_seller_speed, false, plus, L"", 30, 0.25F},
      {"a switch the stars pay for", 50, core::perk_hint_recharge_time, false, switch_button, L"", 50, 1.0F},
      {"a full perk's plus", 20, core::perk_seller_speed, true, plus, L"", 0, 1.0F},
      {"a full switch's buy button", 20, core::perk_shark_damage_hits, true, buy_button, L"", 0, 1.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    campaign().set_perk_value(cove, c.kind, c.full ? 1.0F : 0.0F);
    set_experience(c.experience);
    auto& screen = ShowPerks();
    gui::PerkViewBase& view = view_of<gui::PerkViewBase>(screen, c.kind);
    EXPECT_EQ(c.part(view).is_enabled(), c.said.empty() && !c.full) << "closed where it buys nothing";
    ClickOn(c.part(view));
    EXPECT_EQ(refusal(screen), c.said);
    EXPECT_FLOAT_EQ(value(c.kind), c.value_after);
    EXPECT_EQ(experience(), c.experience - c.spent);
    EXPECT_EQ(shown_experience(screen), std::to_wstring(c.experience - c.spent));
    screens().pop_screen();
    RunFor(100);
    campaign().set_perk_value(cove, c.kind, 0.0F);
  }
}

TEST_F(PerksScreenTest, TheLineGoesAfterAFewSecondsOrAtTheNextPurchase) {
  set_experience(20);
  auto& screen = ShowPerks();
  auto& speed = view_of<gui::PerkSliderView>(screen, core::perk_seller_speed);
  ClickOn(speed.plus_button());
  ASSERT_EQ(refusal(screen), too_few_stars);
  RunFor(3100);
  EXPECT_EQ(refusal(screen), L"") << "gone after a few seconds";

  ClickOn(speed.plus_button());
  ASSERT_EQ(refusal(screen), too_few_stars);
  set_experience(100);
  RunFor(20);  // the views see the stars
  ClickOn(speed.plus_button());
  EXPECT_EQ(experience(), 70);
  EXPECT_EQ(refusal(screen), L"") << "what it said no longer holds";
}

// The tooltip of a perk shows by its row wherever the pointer rests on it,
// but never over the stars, the line under them or a price of the card, nor
// over the button the pointer is on; on the first beach's airy card and on
// the second's packed one alike.
TEST_F(PerksScreenTest, NoTooltipCoversTheStarsAPriceOrTheButtonUnderThePointer) {
  for (const std::string& beach : {cove, std::string("lantern-bay")}) {
    SCOPED_TRACE(beach);
    campaign().set_current_beach(beach);
    auto& screen = ShowPerks();
    std::vector<Box> readable{BoxOf(screen.experience()), BoxOf(screen.refusal_line())};
    for (const auto& view : screen.perk_views()) readable.push_back(BoxOf(view->price_label()));
    for (const auto& view : screen.perk_views()) {
      SCOPED_TRACE(core::name_of(view->perk_settings().kind()));
      std::vector<Box> hovered = {BoxOf(*view), BoxOf(view->price_label())};
      for (const corva::kite::Control* button : view->purchase_buttons()) hovered.push_back(BoxOf(*button));
      for (const Box& box : hovered) {
        const corva::math::Point2<int> at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        app->Send(0x02A1, 0, platform::make_lparam(at.x, at.y));
        Tick();
        Kite::Widget* popup = app->widgetManager->popupWidget;
        ASSERT_NE(popup, nullptr) << "the perk's tooltip shows at " << at.x << ", " << at.y;
        const Box tooltip = BoxOf(*corva::kite::Control::control_of_widget(popup));
        for (const Box& kept : readable) EXPECT_FALSE(corva::math::overlaps(tooltip, kept));
        for (const corva::kite::Control* button : view->purchase_buttons()) {
          const Box under_pointer = BoxOf(*button);
          EXPECT_FALSE(under_pointer.contains(at) && corva::math::overlaps(tooltip, under_pointer));
        }
        const Box row = BoxOf(*view);
        EXPECT_LE(std::max(tooltip.top - row.bottom, row.top - tooltip.bottom), 24) << "by its row, the pointer at " << at.x << ", " << at.y;
        MoveMouse(0, 0);
        Tick();
      }
    }
    screens().pop_screen();
    RunFor(100);
  }
}

// An earlier version sold the hint's switch a step at a time: a player
// who paid 25 for half of it sees it off at the 25 left, and buys it on
// at that price.
TEST_F(PerksScreenTest, ASwitchHalfPaidByAnEarlierVersionIsOffAtThePriceLeft) {
  campaign().set_perk_value(cove, core::perk_hint_recharge_time, 0.5F);
  set_experience(30);
  auto& screen = ShowPerks();
  auto& hint = view_of<gui::PerkButtonView>(screen, core::perk_hint_recharge_time);
  EXPECT_FALSE(hint.check_button().is_checked());
  EXPECT_EQ(hint.price_text(), L"25");
  ASSERT_TRUE(hint.check_button().is_enabled());
  ClickOn(hint.check_button());
  EXPECT_FLOAT_EQ(value(core::perk_hint_recharge_time), 1.0F);
  EXPECT_EQ(experience(), 5);
}

// The screen checked nothing: a refund at 0 paid experience never spent, a
// step at the top charged for nothing, and a step with too little
// experience was free (the experience only clamped at 0). Each case reaches
// the screen as a handler call the views had already let through.
TEST_F(PerksScreenTest, NoStepIsGivenAwayChargedForNothingOrRefundedBelowNothing) {
  set_experience(100);
  auto& screen = ShowPerks();
  auto& hint = view_of<gui::PerkButtonView>(screen, core::perk_hint_recharge_time);
  auto& speed = view_of<gui::PerkSliderView>(screen, core::perk_seller_speed);

  hint.check_button().set_checked(true);
  campaign().set_perk_value(cove, core::perk_hint_recharge_time, 0.0F);  // reset behind the view's back
  hint.check_button().set_checked(false);
  EXPECT_FLOAT_EQ(value(core::perk_hint_recharge_time), 0.0F);
  EXPECT_EQ(experience(), 50) << "no refund below 0";

  campaign().set_perk_value(cove, core::perk_seller_speed, 1.0F);
  ClickOn(speed.plus_button());
  EXPECT_FLOAT_EQ(value(core::perk_seller_speed), 1.0F);
  EXPECT_EQ(experience(), 50) << "no charge at the top";

  set_experience(20);
  RunFor(20);  // the views see it: waiting time (25 a step) is closed
  auto& waiting = view_of<gui::PerkSliderView>(screen, core::perk_waiting_time);
  ASSERT_FALSE(waiting.plus_button().is_enabled());
  waiting.plus_button().set_enabled(true);  // a click that raced the closing
  ClickOn(waiting.plus_button());
  EXPECT_FLOAT_EQ(value(core::perk_waiting_time), 0.0F);
  EXPECT_EQ(experience(), 20) << "no free step";
}

// Twelve float sums of 1/12 fell short of 1: the top was never reached, so
// one more step could be bought and paid for nothing.
TEST_F(PerksScreenTest, StepsAreCountedSoThatTheTopIsExactlyFull) {
  set_experience(5000);
  auto& screen = ShowPerks();
  auto& speed = view_of<gui::PerkSliderView>(screen, core::perk_seller_speed);
  for (int step = 0; step < 4; ++step) {
    ClickOn(speed.plus_button());
    RunFor(1000);
  }
  EXPECT_EQ(value(core::perk_seller_speed), 1.0F);
  EXPECT_EQ(experience(), 5000 - 4 * 30);
  EXPECT_FALSE(speed.plus_button().is_enabled());
  EXPECT_EQ(gui::perk_value_of_steps(12, 12), 1.0F);
  EXPECT_EQ(gui::perk_steps(0.99999988F, 12), 12);
}

TEST_F(PerksScreenTest, LeavingWithTheBoxCheckedSpendsWhatIsLeftUntilNothingMoreFits) {
  set_experience(200);
  auto& screen = ShowPerks();
  ClickOn(screen.auto_adjustment_box());
  ASSERT_TRUE(campaign().perks_auto_adjustment()) << "the box's state is the player's";
  ClickOn(screen.ok_button());
  EXPECT_EQ(closes, 1);
  int spent = 0;
  for (const auto& view : screen.perk_views()) {
    const auto& perk = view->perk_settings();
    const int page_size = gui::perk_page_size(perk);
    const float now = value(perk.kind());
    const int steps = gui::perk_steps(now, page_size);
    spent += gui::is_switch_perk(perk.kind()) ? gui::perk_switch_paid(perk, now) : steps * gui::perk_step_cost(perk);
    EXPECT_TRUE(steps == page_size || gui::perk_purchase_cost(perk, now) > experience()) << core::name_of(perk.kind());
  }
  EXPECT_EQ(spent + experience(), 200) << "every step paid once";
  EXPECT_LT(experience(), 25) << "the cheapest step no longer fits";
}

TEST_F(PerksScreenTest, FullPerksAreDroppedFromTheSpendingWithoutCost) {
  for (int kind = 0; kind < core::perk_kind_count; ++kind) {
    campaign().set_perk_value(cove, static_cast<core::PerkKind>(kind), 1.0F);
  }
  campaign().set_perks_auto_adjustment(true);
  set_experience(5000);
  auto& screen = ShowPerks();
  EXPECT_TRUE(screen.auto_adjustment_box().is_checked());
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(closes, 1) << "Escape leaves as ok does";
  EXPECT_EQ(experience(), 5000);
}

TEST_F(PerksScreenTest, PlayAndEnterLeadWhereTheyShould) {
  set_experience(0);
  auto& screen = ShowPerks();
  Press(platform::VK_RETURN);
  EXPECT_EQ(closes + plays, 0) << "Enter does nothing";
  ClickOn(screen.play_button());
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(closes, 0);
}

// Shows nothing: the tutorial asks only while a view is installed.
class SilentTutorialView : public core::TutorialViewBase {
 public:
  void reset() override {}
  void update(float) override {}
  bool show_at(const std::string&, const corva::math::Point2<int>&) override { return false; }
  bool show_for(const std::string&, const std::shared_ptr<corva::tidewell::logic::Obj>&) override { return false; }
  bool show(const std::string&) override { return false; }
  void hide(const std::string&) override {}
  bool is_shown(const std::string&) override { return false; }
};

TEST_F(PerksScreenTest, TheTutorialHearsOfTheCardHalfASecondAfterItOpensWithExperience) {
  session().tutorial_manager().set_view(std::make_shared<SilentTutorialView>());
  for (const int amount : {0, 30}) {
    SCOPED_TRACE(amount);
    set_experience(amount);
    const session_test::LogTail log;
    auto screen = std::make_shared<gui::PerksScreen>(screens());
    controller->show_modal(screen);
    RunFor(400, true);
    const std::string asked = "Attempt to add tutorial action: perks-screen-activated\n";
    EXPECT_EQ(log.text().find(asked), std::string::npos) << "not before half a second";
    RunFor(600, true);
    const std::string text = log.text();
    const auto first = text.find(asked);
    EXPECT_EQ(first != std::string::npos, amount > 0);
    if (first != std::string::npos) {
      EXPECT_EQ(text.find(asked, first + 1), std::string::npos) << "once";
    }
    screens().pop_screen();
    RunFor(100, true);
  }
}

// The tutorial speaks only of what the stars buy: after the first day the
// player has 20 and the cheapest step costs 25, so no plus can be clicked.
TEST_F(PerksScreenTest, TheTutorialsCallsSpeakOfWhatTheStarsBuy) {
  struct Case {
    int experience;
    bool sliders_full;
    std::string on_opening;
    std::string after_a_purchase;  // empty: nothing to buy
  };
  const Case cases[] = {
      {20, false, "perks-screen-activated-saving", ""},
      {30, false, "perks-screen-activated", "perk-increased-all-spent"},  // a step of 25, then 5 left
      {100, false, "perks-screen-activated", "perk-increased"},
      {60, true, "perks-screen-activated-switch", "perk-increased-all-spent"},  // the hint's 50, then 10 left
  };
  session().tutorial_manager().set_view(std::make_shared<SilentTutorialView>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_opening + " " + std::to_string(c.experience));
    for (const core::PerkKind kind : {core::perk_seller_speed, core::perk_item_price, core::perk_waiting_time,
                                      core::perk_bonus_lifetime})
      campaign().set_perk_value(cove, kind, c.sliders_full ? 1.0F : 0.0F);
    campaign().set_perk_value(cove, core::perk_hint_recharge_time, 0.0F);
    set_experience(c.experience);
    const session_test::LogTail log;
    auto& screen = ShowPerks();
    RunFor(600, true);
    const std::string asked = "Attempt to add tutorial action: ";
    EXPECT_NE(log.text().find(asked + c.on_opening + "\n"), std::string::npos) << log.text();
    if (!c.after_a_purchase.empty()) {
      const auto& waiting = view_of<gui::PerkSliderView>(screen, core::perk_waiting_time);
      auto& hint = view_of<gui::PerkButtonView>(screen, core::perk_hint_recharge_time);
      if (c.sliders_full)
        ClickOn(hint.check_button());
      else
        ClickOn(waiting.plus_button());
      EXPECT_NE(log.text().find(asked + c.after_a_purchase + "\n"), std::string::npos) << log.text();
    }
    screens().pop_screen();
    RunFor(100, true);
  }
}

}  // namespace
}  // namespace screens_test
