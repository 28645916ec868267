// The panel over a resort level, on the packed sample content: it is built
// hidden with the desktop, slides in at the level's start, shows the
// campaign's money, the gold time over the level's limit, a customer bonus
// with its bar, and its menu button asks for the break menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/ClickChainViewControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/FreezeMoodBonus.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/RiseMoodBonus.hpp"
#include "logic/RiseMoodBonusParameters.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;
using Point = kite::Control::Point;

const std::string panel_path = "root/game/interface";

// The element's skin place and where it starts its slide (the skin's
// "indent" is 90).
const Point money_plate_at{8, 6};
const Point gold_time_at{798, 30};
const Point menu_at{962, 4};
constexpr int indent = 90;

std::wstring TextOf(const kite::StaticString& text) { return text.spot().text(); }

std::shared_ptr<logic::CustomerBonusBase> FreezeMood(float lifetime) {
  return std::make_shared<logic::FreezeMoodBonus>(std::make_shared<logic::CustomerBonusProperty>(
      logic::bonus::bonus_freeze_mood, std::make_shared<logic::FreezeMoodBonusParameters>(lifetime)));
}

std::shared_ptr<logic::CustomerBonusBase> RiseMood(float lifetime) {
  return std::make_shared<logic::RiseMoodBonus>(std::make_shared<logic::CustomerBonusProperty>(
      logic::bonus::bonus_rise_mood, std::make_shared<logic::RiseMoodBonusParameters>(lifetime)));
}

void SetSkinValue(const std::string& path, const std::string& name, const std::string& value) {
  corva::properties::Properties* properties = kite::common_property_manager()->find_properties(path);
  ASSERT_NE(properties, nullptr) << path;
  ASSERT_NE(properties->find_property(name), nullptr) << path << " " << name;
  properties->find_property(name)->set_value(value);
}

class InGamePanelDesktopTest : public GameDesktopFixture {
 protected:
  gui::Interface* Panel() const {
    for (Kite::Widget* widget : desktop->widget().children)
      if (auto* panel = dynamic_cast<gui::Interface*>(kite::Control::control_of_widget(widget))) return panel;
    return nullptr;
  }

  void StartOnScreen(const LevelId& level) {
    StartGame();
    StartLevel(level);
    root.set_dimensions({1024, 768});
    desktop->set_dimensions({1024, 768});
  }

  void Announce(const std::shared_ptr<logic::BonusBase>& bonus, bool appeared) {
    desktop->game().add_action(appeared ? logic::make_game_action_bonus_appeared(bonus)
                                        : logic::make_game_action_bonus_disappeared(bonus));
    Frame();
  }

  kite::Input input;
};

TEST_F(InGamePanelDesktopTest, ThePanelWaitsHiddenAtItsPlacesThenSlidesInExactlyOntoThem) {
  StartGame();
  ChooseLevel({"driftwood-cove", 0});
  MakeDesktop();
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->is_visible());
  EXPECT_EQ(panel->position(), Point(0, 0));
  EXPECT_EQ(panel->money_background().position(), money_plate_at);
  EXPECT_EQ(panel->gold_time_anchor().position(), gold_time_at);
  EXPECT_EQ(panel->menu_button().position(), menu_at);
  EXPECT_EQ(panel->click_chain_view().position(), Point(0, 0));
  EXPECT_EQ(panel->mission_view(), nullptr);
  EXPECT_FALSE(panel->bonus_icon().is_visible() || panel->bonus_slot().is_visible() ||
               panel->bonus_progress().is_visible());

  desktop->start_level();
  EXPECT_TRUE(panel->is_visible());
  ASSERT_NE(panel->mission_view(), nullptr);
  EXPECT_EQ(panel->money_background().position(), Point(8, 6 - indent));
  EXPECT_EQ(panel->menu_button().position(), Point(962, 4 - indent));
  EXPECT_EQ(panel->gold_time_anchor().position(), Point(gold_time_at.x - indent, gold_time_at.y));
  EXPECT_EQ(panel->click_chain_view().position(), Point(indent, 0));
  EXPECT_EQ(panel->mission_view()->position(), Point(0, -indent));

  // Never past the target on the way, exactly on it at the end.
  for (int frame = 0; frame < 200 && panel->is_sliding_in(); ++frame) {
    Frame(0.02f);
    EXPECT_LE(panel->money_background().position().y, money_plate_at.y);
    EXPECT_LE(panel->gold_time_anchor().position().x, gold_time_at.x);
    EXPECT_GE(panel->click_chain_view().position().x, 0);
  }
  EXPECT_FALSE(panel->is_sliding_in());
  EXPECT_EQ(panel->money_background().position(), money_plate_at);
  EXPECT_EQ(panel->menu_button().position(), menu_at);
  EXPECT_EQ(panel->gold_time_anchor().position(), gold_time_at);
  EXPECT_EQ(panel->click_chain_view().position(), Point(0, 0));
  EXPECT_EQ(panel->mission_view()->position(), Point(0, 0));
}

TEST_F(InGamePanelDesktopTest, TheMoneyFollowsTheCampaignOnEveryUpdate) {
  StartOnScreen({"driftwood-cove", 0});
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const int start = campaign()->money();
  Frame();
  EXPECT_EQ(TextOf(panel->money_text()), std::to_wstring(start));
  for (const int change : {37, -20}) {
    campaign()->add_money(change);
    Frame();
    EXPECT_EQ(TextOf(panel->money_text()), std::to_wstring(campaign()->money()));
  }
  EXPECT_EQ(TextOf(panel->money_text()), std::to_wstring(start + 17));

  // Without a campaign the last money stays instead of the panel reading a
  // player that is not there.
  session().reset_current_profile();
  panel->update(0.02f);
  EXPECT_EQ(TextOf(panel->money_text()), std::to_wstring(start + 17));
}

// The indicator's animation runs once over the level's time limit, from
// its start to its last frame, and is gone once the limit has passed.
TEST_F(InGamePanelDesktopTest, TheGoldTimeRunsOnceOverTheLevelsTimeLimit) {
  StartOnScreen({"driftwood-cove", 0});
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const std::shared_ptr<logic::MissionBase> mission = desktop->mission();
  ASSERT_NE(mission, nullptr);
  const float limit = session().current_level()->common_settings().level_time();
  ASSERT_GT(limit, 0);
  ASSERT_TRUE(panel->gold_time().has_value());
  EXPECT_EQ(*panel->gold_time(), 0.0f);
  const float play_time = 10.0f;  // of the packed gold-time animation
  mission->update(limit / 2);
  ASSERT_TRUE(panel->gold_time().has_value());
  EXPECT_NEAR(*panel->gold_time(), play_time / 2, 1e-3);
  mission->update(limit - mission->elapsed_time());
  ASSERT_TRUE(panel->gold_time().has_value());
  EXPECT_NEAR(*panel->gold_time(), play_time, 1e-3);
  mission->update(0.1f);
  EXPECT_FALSE(panel->gold_time().has_value());
}

// What the drawn bar still shows, read along its middle right of the sun:
// the filled pixels and whether any of them is still gold.
struct TimeBarFill {
  int width = 0;
  bool gold_left = false;
};

TimeBarFill DrawnTimeBar(gui::Interface& panel) {
  Kite::MemoryImage sheet;
  sheet.Create(1024, 80);
  Kite::Graphics g(&sheet);
  panel.on_draw(g);
  TimeBarFill fill;
  const Point at = panel.gold_time_anchor().position();
  for (int x = at.x + 16; x < std::min(at.x + 200, 1024); ++x) {
    const std::uint32_t pixel = sheet.GetBits()[at.y * 1024 + x];
    const int red = static_cast<int>(pixel >> 16 & 0xFF), green = static_cast<int>(pixel >> 8 & 0xFF);
    if (red < 200) continue;
    ++fill.width;
    fill.gold_left = fill.gold_left || green > 180;
  }
  return fill;
}

// The bar runs out with the level's time and not before: its fill shrinks
// in step with the time left, its gold part is gone with the gold time, and
// the coral rest is drawn to its last pixel (the last second and a half on this
// level) and gone when the time is up,
// as the game's time runs out.
TEST_F(InGamePanelDesktopTest, TheTimeBarShowsTheTimeLeftToItsLastSecond) {
  StartOnScreen({"driftwood-cove", 1});
  FramesUntil([] { return false; }, 3);  // the panel slid in
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const std::shared_ptr<logic::MissionBase> mission = desktop->mission();
  const core::LevelCommonSettings& level = session().current_level()->common_settings();
  const float limit = level.level_time();
  constexpr float full_width = 134;  // of the bar's fill
  struct Case {
    float seconds_left;
    bool gold_left;
  };
  for (const Case& at : {Case{limit, true}, Case{limit - level.gold_time() + 5, true},
                         Case{limit - level.gold_time() - 5, false}, Case{10, false}, Case{2, false}}) {
    mission->update(limit - at.seconds_left - mission->elapsed_time());
    const TimeBarFill fill = DrawnTimeBar(*panel);
    EXPECT_NEAR(fill.width, full_width * at.seconds_left / limit, 3) << at.seconds_left << " s left";
    EXPECT_GT(fill.width, 0) << at.seconds_left << " s left";
    EXPECT_EQ(fill.gold_left, at.gold_left) << at.seconds_left << " s left";
  }
  mission->update(limit - mission->elapsed_time());
  EXPECT_EQ(DrawnTimeBar(*panel).width, 0) << "empty when the time is up";
  EXPECT_FALSE(mission->is_over());
  mission->update(0.02f);
  EXPECT_TRUE(mission->is_over()) << "the day ends as the bar empties";
}

// No time limit: no indicator, rather than one drawn at a time of 0 / 0.
TEST_F(InGamePanelDesktopTest, ALevelWithoutATimeLimitShowsNoGoldTime) {
  Configure("game", "level_time_k=\"-1\"");
  StartOnScreen({"driftwood-cove", 0});
  ASSERT_EQ(session().current_level()->common_settings().level_time(), 0.0f);
  Frame();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->gold_time().has_value());
}

TEST_F(InGamePanelDesktopTest, ACustomerBonusShowsItsSlotIconTooltipAndABarRunningDown) {
  StartOnScreen({"driftwood-cove", 0});
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const auto freeze = FreezeMood(10);
  Announce(freeze, true);
  EXPECT_EQ(panel->bonus(), freeze);
  EXPECT_TRUE(panel->bonus_icon().is_visible() && panel->bonus_slot().is_visible() &&
              panel->bonus_progress().is_visible());
  EXPECT_NE(panel->bonus_icon().image(), nullptr) << "the freeze-mood icon";
  EXPECT_EQ(panel->bonus_icon().position(), Point(230, 10));
  auto tooltip = std::dynamic_pointer_cast<kite::TextTooltip>(panel->bonus_icon().tooltip());
  ASSERT_NE(tooltip, nullptr);
  const std::wstring freeze_text = tooltip->text();
  EXPECT_NE(freeze_text.find(L"patience"), std::wstring::npos);
  EXPECT_EQ(panel->bonus_progress().progress(), 0.0f);

  freeze->update(5);
  Frame();
  EXPECT_FLOAT_EQ(panel->bonus_progress().progress(), 0.5f);

  // A second bonus takes the slot: its icon, tooltip and time.
  const auto rise = RiseMood(8);
  Announce(rise, true);
  EXPECT_EQ(panel->bonus(), rise);
  tooltip = std::dynamic_pointer_cast<kite::TextTooltip>(panel->bonus_icon().tooltip());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_NE(tooltip->text(), freeze_text);
  EXPECT_EQ(panel->bonus_progress().progress(), 0.0f);

  // The first one ending leaves the second in its slot; the second's end empties it.
  Announce(freeze, false);
  EXPECT_EQ(panel->bonus(), rise);
  EXPECT_TRUE(panel->bonus_icon().is_visible());
  Announce(rise, false);
  EXPECT_EQ(panel->bonus(), nullptr);
  EXPECT_FALSE(panel->bonus_icon().is_visible() || panel->bonus_slot().is_visible() ||
               panel->bonus_progress().is_visible());
}

TEST_F(InGamePanelDesktopTest, TheMenuButtonAsksForTheBreakMenuWhenSomeoneListens) {
  StartOnScreen({"driftwood-cove", 0});
  gui::Interface* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !panel->is_sliding_in(); }, 3));
  const Point middle{26, 26};
  controls_test::ClickButton(input, panel->menu_button(), middle);  // no handler yet: nothing happens
  int breaks = 0;
  desktop->set_break_handler([&] { ++breaks; });
  controls_test::ClickButton(input, panel->menu_button(), middle);
  EXPECT_EQ(breaks, 1);
  controls_test::ClickButton(input, panel->menu_button(), {1, 1});
  EXPECT_EQ(breaks, 1) << "the round button's clear corner is not the button";
}

TEST_F(InGamePanelDesktopTest, TheClickChainViewFollowsTheLevelsSetting) {
  StartGame();
  ChooseLevel({"driftwood-cove", 0});
  const bool enabled = session().current_level()->common_settings().click_chain_enabled();
  MakeDesktop();
  desktop->start_level();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->click_chain_view().is_visible(), enabled);
}

// A panel of its own over the first level's session, with the slide-in's
// values edited as the property editor does.
class InGamePanelTest : public GameDesktopFixture {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    StartGame();
    ChooseLevel({"driftwood-cove", 0});
    root.set_dimensions({1024, 768});
    // Reading the skin once registers its values with the property manager.
    gui::Interface first(root, session());
  }

  std::unique_ptr<gui::Interface> MakePanel() { return std::make_unique<gui::Interface>(root, session()); }

  std::shared_ptr<logic::MissionBase> mission = std::make_shared<logic::MoneyMission>(100);
};

struct Slide {
  const char* speed;
  const char* accel;
  const char* indent;
  bool slides;  // else the elements stay where they belong
};

// The money plate placed at (100, 10) ends there whatever the motion; one
// that could never get there (no speed towards the target, or turning back
// before it) is put on its place rather than sliding off the screen.
TEST_F(InGamePanelTest, EveryElementComesToRestExactlyOnItsPlace) {
  const Slide slides[] = {
      {"60", "1200", "40", true},   // speeds up all the way
      {"5000", "0", "40", true},    // overshoots in one step
      {"100", "-1000", "40", true}, // slows down and would turn back 5 px out
      {"0", "0", "40", false},      // never moves
      {"60", "1200", "0", false},   // no distance to go
  };
  for (const Slide& slide : slides) {
    SCOPED_TRACE(std::string("speed ") + slide.speed + " accel " + slide.accel + " indent " + slide.indent);
    SetSkinValue(panel_path + "/appearance", "speed", slide.speed);
    SetSkinValue(panel_path + "/appearance", "accel", slide.accel);
    SetSkinValue(panel_path + "/appearance", "indent", slide.indent);
    SetSkinValue(panel_path + "/money-background", "position", "100; 10");
    const auto panel = MakePanel();
    EXPECT_EQ(panel->money_background().position(), Point(100, 10)) << "before the mission";
    panel->set_mission(mission);
    const int offset = std::stoi(slide.indent);
    if (slide.slides) {
      EXPECT_EQ(panel->money_background().position(), Point(100, 10 - offset));
      EXPECT_EQ(panel->click_chain_view().position(), Point(offset, 0));
    }
    for (int frame = 0; frame < 500 && panel->is_sliding_in(); ++frame) {
      panel->update(0.02f);
      EXPECT_LE(panel->money_background().position().y, 10);
    }
    EXPECT_FALSE(panel->is_sliding_in());
    EXPECT_EQ(panel->money_background().position(), Point(100, 10));
    EXPECT_EQ(panel->click_chain_view().position(), Point(0, 0));
  }
}

// An indent beyond the int range starts the elements as far off as an int
// goes, instead of converting a number no int holds.
TEST_F(InGamePanelTest, AnIndentBeyondTheIntRangeIsHeldAtItsEnds) {
  SetSkinValue(panel_path + "/appearance", "indent", "1e30");
  const auto panel = MakePanel();
  panel->set_mission(mission);
  EXPECT_EQ(panel->money_background().position(), Point(money_plate_at.x, std::numeric_limits<int>::min()));
  EXPECT_EQ(panel->click_chain_view().position(), Point(std::numeric_limits<int>::max(), 0));
}

TEST_F(InGamePanelTest, AnUnreadableSlideValueStopsThePanelWithTheSkinsError) {
  SetSkinValue(panel_path + "/appearance", "accel", "fast");
  try {
    MakePanel();
    FAIL() << "built without its acceleration";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Attempt to read incorrect value of parameter 'accel' on a path '" +
                                             panel_path + "/appearance'"),
              std::string::npos)
        << error.what();
  }
}

// A level without a mission gets no mission view and no indicator; the
// panel still slides in and updates.
TEST_F(InGamePanelTest, WithoutAMissionThereIsNoViewAndNoGoldTime) {
  const auto panel = MakePanel();
  panel->set_mission(nullptr);
  EXPECT_EQ(panel->mission_view(), nullptr);
  EXPECT_FALSE(panel->gold_time().has_value());
  for (int frame = 0; frame < 200 && panel->is_sliding_in(); ++frame) panel->update(0.02f);
  EXPECT_EQ(panel->money_background().position(), money_plate_at);
}

}  // namespace
}  // namespace screens_test
