// The panel along the top of every resort day of the campaign, on the real
// screens of both display paths, once it has slid in: with money in five
// figures, a customer bonus in its slot and the click chain's gauge, no two
// of its elements (the money, each task slot, the bonus, the gold-time bar,
// the gauge, the menu button) share a pixel, and the money's figure fits its
// box; with the buildings of every rank the beach offers, no building's item
// button lies over one of them. The task slots of the day that has the most
// lie clear of every other day's elements and buttons too, since every day
// puts its slots on the same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/Font.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/widget_tree.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using Box = corva::math::Rectangle2<int>;

// More than the whole campaign earns, in the widest figures.
constexpr int large_money = 88'888;

std::string Text(const Box& box) {
  std::ostringstream text;
  text << "(" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << ")";
  return text.str();
}

bool IsTaskSlot(const gui::Interface::Element& element) { return element.name.rfind("task slot", 0) == 0; }

// One day with the buildings of one rank, once its panel has slid in.
struct DayView {
  std::string day;
  std::vector<gui::Interface::Element> elements;
  std::vector<Box> buttons;
};

class TopBarClear : public BothPathsTest {
 protected:
  core::Session& Session() const { return screens().session_controller()->session(); }

  // A double-pay bonus in the panel's slot.
  static void ShowBonus(gui::GameDesktop& desktop) {
    const auto bonus = std::make_shared<logic::IncMoneyBonus>(std::make_shared<logic::CustomerBonusProperty>(
        logic::bonus::bonus_inc_money, std::make_shared<logic::IncMoneyBonusParameters>(60.0f, 2.0f)));
    desktop.game().add_action(logic::make_game_action_bonus_appeared(bonus));
  }

  // The day's panel and buttons as they lie once the panel has slid in; none
  // on the night, whose search panel is its own.
  std::optional<DayView> View(const std::string& beach, unsigned index, unsigned rank) {
    const std::string day = beach + " day " + std::to_string(index + 1) + ", buildings of rank " +
                            std::to_string(rank);
    gui::GameScreen* level = StartLevelOf(beach, index, BuildingsOfRank(beach, rank));
    EXPECT_NE(level, nullptr) << day << " never started";
    auto* desktop = level ? dynamic_cast<gui::GameDesktop*>(level->desktop()) : nullptr;
    if (desktop == nullptr) return std::nullopt;
    const auto player = Session().current_profile()->find_property<core::CampaignPlayer>();
    player->add_money(large_money - player->money());
    ShowBonus(*desktop);
    auto* panel = FindControl<gui::Interface>(desktop->widget().children);
    auto* selectors = FindControl<gui::BuildingItemsSelectorManager>(desktop->widget().children);
    EXPECT_TRUE(panel != nullptr && selectors != nullptr) << day;
    if (panel == nullptr || selectors == nullptr) return std::nullopt;
    EXPECT_TRUE(UpdatesUntil([&] { return !panel->is_sliding_in(); }, 500)) << day;
    Frame();
    ExpectMoneyFits(*panel, day);
    return DayView{day, panel->elements(), selectors->button_boxes()};
  }

  static void ExpectMoneyFits(const gui::Interface& panel, const std::string& day) {
    const corva::kite::StringSpot& figure = panel.money_text().spot();
    ASSERT_NE(figure.font(), nullptr) << day;
    EXPECT_EQ(figure.text(), std::to_wstring(large_money)) << day;
    EXPECT_LE(figure.font()->StringWidth(figure.text()), panel.money_text().dimensions().width) << day;
  }
};

void ExpectApart(const DayView& view, const std::vector<gui::Interface::Element>& busiest_slots) {
  for (std::size_t i = 0; i < view.elements.size(); ++i)
    for (std::size_t j = i + 1; j < view.elements.size(); ++j)
      EXPECT_FALSE(corva::math::overlaps(view.elements[i].box, view.elements[j].box))
          << view.day << ": " << view.elements[i].name << " " << Text(view.elements[i].box) << " and "
          << view.elements[j].name << " " << Text(view.elements[j].box);
  std::vector<gui::Interface::Element> covered = view.elements;
  for (const gui::Interface::Element& slot : busiest_slots) covered.push_back({"busiest day's " + slot.name, slot.box});
  for (const gui::Interface::Element& element : covered)
    for (const Box& button : view.buttons)
      EXPECT_FALSE(corva::math::overlaps(element.box, button))
          << view.day << ": an item button " << Text(button) << " over " << element.name << " " << Text(element.box);
  for (const gui::Interface::Element& slot : busiest_slots)
    for (const gui::Interface::Element& element : view.elements) {
      if (IsTaskSlot(element)) continue;
      EXPECT_FALSE(corva::math::overlaps(slot.box, element.box))
          << view.day << ": the busiest day's " << slot.name << " " << Text(slot.box) << " and " << element.name
          << " " << Text(element.box);
    }
}

TEST_P(TopBarClear, OnEveryDayOfTheCampaign) {
  ASSERT_TRUE(NameNewPlayer());
  std::vector<DayView> views;
  for (unsigned b = 0; b < Session().beaches_size(); ++b) {
    const std::string beach = Session().beach_at(b)->id();
    for (unsigned index = 0; index < Session().levels_size(beach); ++index)
      for (unsigned rank = 0; rank < BuildingRanks(beach); ++rank)
        if (std::optional<DayView> view = View(beach, index, rank)) views.push_back(std::move(*view));
  }
  ASSERT_FALSE(views.empty());
  std::vector<gui::Interface::Element> busiest_slots;
  for (const DayView& view : views) {
    std::vector<gui::Interface::Element> slots;
    std::copy_if(view.elements.begin(), view.elements.end(), std::back_inserter(slots), IsTaskSlot);
    if (slots.size() > busiest_slots.size()) busiest_slots = slots;
  }
  EXPECT_GE(busiest_slots.size(), 4u) << "the day of four tasks";
  for (const DayView& view : views) {
    const auto has = [&](const std::string& name) {
      return std::any_of(view.elements.begin(), view.elements.end(),
                         [&](const gui::Interface::Element& element) { return element.name == name; });
    };
    EXPECT_TRUE(has("money") && has("task slot 1") && has("bonus") && has("gold time") && has("menu")) << view.day;
    ExpectApart(view, busiest_slots);
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TopBarClear, ::testing::Values(Display::software, Display::direct3d), DisplayName);

}  // namespace
}  // namespace screens_test
