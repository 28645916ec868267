// Every order can be served by a click on what the player sees, and the
// balloons over the beach leave one another in view. On the last day level of
// each beach, with the first and then the upgraded building of every kind, a
// guest of each kind the level brings, ordering each item of a building,
// stands at each place by that building where guests queue: the guest's order
// balloon covers none of the buildings' item buttons and none of the panel's
// elements, its tail points at the guest, and a click through the game's
// window in the middle of each of that building's buttons sends the seller,
// who comes back with that item, his balloon clear of the same. A
// balloon over litter covers no order balloon and lies under them all. The
// balloons over litter and the balloon of what the seller carries leave the
// seller and the guests in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "engine/Widget.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/common/clear_place.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/litter.hpp"
#include "screens/support/widget_tree.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;
using Box = corva::math::Rectangle2<int>;
using Point = corva::math::Point2<int>;

struct Beach {
  std::string id;
  unsigned last_day_level;
};
const Beach driftwood_cove{"driftwood-cove", 4};
const Beach lantern_bay{"lantern-bay", 3};

class OrderBalloonsClearOfItemButtons : public BothPathsTest {
 protected:
  // No drinks game breaks into the takes.
  void ConfigureMore() override { Configure("game", "minigames_probability=\"0\""); }

  core::Session& Session() const { return screens().session_controller()->session(); }

  gui::BuildingItemsSelectorManager* Selectors(gui::GameDesktop& desktop) const {
    for (Kite::Widget* widget : desktop.widget().children)
      if (auto* manager = dynamic_cast<gui::BuildingItemsSelectorManager*>(kite::Control::control_of_widget(widget)))
        return manager;
    return nullptr;
  }

  // The panel's elements on the screen now.
  static std::vector<Box> PanelBoxes(gui::GameDesktop& desktop) {
    std::vector<Box> boxes;
    if (const auto* panel = FindControl<gui::Interface>(desktop.widget().children))
      for (const gui::Interface::Element& element : panel->elements()) boxes.push_back(element.box);
    return boxes;
  }

  // The article's own name for the goods of a shop, else the item's.
  static std::string ItemName(const logic::Item& item) { return item.id().empty() ? item.name() : item.id(); }

  // On the screen.
  static std::optional<Point> ButtonMiddle(const gui::BuildingItemsSelectorManager& selectors,
                                           const logic::Building& building, const logic::Item& item,
                                           const std::vector<Box>& buttons) {
    const auto at = selectors.find_item_button_position(building, item);
    if (!at) return std::nullopt;
    const Point origin = selectors.absolute_position();
    for (const Box& box : buttons)
      if (box.left == origin.x + at->x && box.top == origin.y + at->y)
        return Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    return std::nullopt;
  }

  // A guest standing still wherever it is put, with no order yet.
  std::shared_ptr<logic::Customer> Guest(gui::GameDesktop& desktop, logic::CustomerKind kind) {
    auto guest = std::make_shared<logic::Customer>(kind);
    desktop.game().add_object(guest);
    desktop.game().add_action(logic::make_game_action_customer_appeared(guest));
    app->UpdateAfter(20);
    const auto common = gui::subject_common_property(*guest);
    if (!common) return nullptr;
    common->set_trajectory_controller(
        std::make_shared<gui::SubjectTrajectoryWaveController>(guest, &desktop.level_maps().obstacles_map()));
    return guest;
  }

  // The guest orders the item where it stands; its balloon comes up there.
  std::shared_ptr<gui::CustomerOrderControl> Orders(logic::Customer& guest, const logic::Item& item) {
    logic::CustomerRequestTags tags;
    tags.add_tag(item.name());
    logic::CustomerOrder order(logic::order_kind_by_image);
    order.add_request(logic::CustomerRequest(tags));
    guest.set_order(order);
    const auto balloon = gui::customer_common_property(guest)->order_control();
    UpdatesUntil([&] { return balloon->is_visible(); }, 5);
    return balloon;
  }

  void Leaves(logic::Customer& guest) {
    guest.set_order(logic::CustomerOrder(logic::order_kind_by_image));
    app->UpdateAfter(20);
  }

  static bool Holds(const logic::Seller& seller, const logic::Item& item) {
    for (const auto& held : seller.items())
      if (held->name() == item.name() && held->id() == item.id()) return true;
    return false;
  }

  // The balloon of what the seller holds, where it shows.
  static std::optional<Box> HeldItemsBalloon(gui::GameDesktop& desktop) {
    for (Kite::Widget* widget : desktop.widget().children)
      if (const auto* balloon = dynamic_cast<gui::SubjectItemsTooltipControl*>(kite::Control::control_of_widget(widget));
          balloon && balloon->is_visible())
        return Box(balloon->absolute_position(), balloon->dimensions());
    return std::nullopt;
  }

  // The seller gives back what he fetched, keeping what he had.
  static void GivesBack(logic::Seller& seller, const std::vector<std::shared_ptr<logic::Item>>& kept) {
    std::vector<std::shared_ptr<logic::Item>> taken;
    for (const auto& held : seller.items())
      if (std::find(kept.begin(), kept.end(), held) == kept.end()) taken.push_back(held);
    for (const auto& held : taken) seller.items().remove(held);
  }

  // Every case of one beach with buildings of one rank; the failures.
  std::vector<std::string> ServeEveryItemAtEveryPlace(const Beach& beach, unsigned rank) {
    gui::GameScreen* level = StartLevelOf(beach.id, beach.last_day_level, BuildingsOfRank(beach.id, rank));
    if (level == nullptr) return {"the level never started"};
    auto& desktop = dynamic_cast<gui::GameDesktop&>(*level->desktop());
    // The cases take longer than the day lasts.
    desktop.mission()->set_time_limit(1e6f);
    gui::BuildingItemsSelectorManager* selectors = Selectors(desktop);
    if (selectors == nullptr) return {"no item buttons"};
    logic::Seller& seller = *desktop.game().seller();
    gui::subject_common_property(seller)->set_speed(20000);
    const std::vector<std::shared_ptr<logic::Item>> kept(seller.items().begin(), seller.items().end());
    const std::vector<Box> buttons = selectors->button_boxes();

    std::map<float, logic::CustomerKind> kinds;
    Session().customer_kind_distribution(beach.id, Session().level(beach.id, beach.last_day_level).level_id(), kinds);
    std::vector<std::string> failures;
    int cases = 0;
    for (const std::shared_ptr<logic::Building>& building : desktop.game().buildings()) {
      if (!gui::obj_selector_property(*building) || building->items().empty()) continue;
      const gui::PositionsNavigator& places = desktop.positions_navigator();
      for (unsigned place = 0; place < places.positions_count(building->name()); ++place) {
        const auto offset = places.customer_parking_offset(building->name(), place);
        for (const auto& [share, kind] : kinds) {
          // A guest of each kind for each place: none waits long enough to go.
          const std::shared_ptr<logic::Customer> guest = Guest(desktop, kind);
          if (!guest) return {"a guest without its views"};
          guest->set_position(building->position().x + static_cast<float>(offset.x),
                              building->position().y + static_cast<float>(offset.y));
          for (const std::shared_ptr<logic::Item>& ordered : building->items()) {
            ++cases;
            std::ostringstream where;
            where << building->name() << " place " << place << ", " << logic::name_of(guest->kind()) << " ordering "
                  << ItemName(*ordered) << ": ";
            const auto balloon = Orders(*guest, *ordered);
            if (!balloon->is_visible()) failures.push_back(where.str() + "no balloon");
            const Box shown(balloon->absolute_position(), balloon->dimensions());
            if (gui::overlaps_any(shown, buttons)) failures.push_back(where.str() + "the balloon covers item buttons");
            if (gui::overlaps_any(shown, PanelBoxes(desktop)))
              failures.push_back(where.str() + "the balloon covers the panel");
            if (balloon->is_mirrored() != (guest->position().x > (shown.left + shown.right) / 2))
              failures.push_back(where.str() + "the balloon's tail points away from the guest");
            for (const std::shared_ptr<logic::Item>& item : building->items()) {
              const std::optional<Point> middle = ButtonMiddle(*selectors, *building, *item, buttons);
              if (!middle) {
                failures.push_back(where.str() + ItemName(*item) + " has no button");
                continue;
              }
              MoveMouse(middle->x, middle->y);
              app->UpdateAfter(20);
              Click(middle->x, middle->y);
              const bool fetched = UpdatesUntil([&] { return Holds(seller, *item); }, 100);
              if (!fetched) failures.push_back(where.str() + "a click on " + ItemName(*item) + " fetched nothing");
              app->UpdateAfter(20);  // the balloon of what he holds follows him
              const std::optional<Box> held = HeldItemsBalloon(desktop);
              if (fetched && held && gui::overlaps_any(*held, gui::joined(buttons, PanelBoxes(desktop))))
                failures.push_back(where.str() + "the seller's balloon with " + ItemName(*item) +
                                   " covers item buttons or the panel");
              GivesBack(seller, kept);
            }
            Leaves(*guest);
          }
        }
      }
    }
    if (cases == 0) failures.push_back("no building with items");
    return failures;
  }

  void ServeEverywhere(const Beach& beach, unsigned rank) {
    ASSERT_TRUE(NameNewPlayer());
    const std::vector<std::string> failures = ServeEveryItemAtEveryPlace(beach, rank);
    std::ostringstream report;
    for (const std::string& failure : failures) report << "\n  " << failure;
    EXPECT_TRUE(failures.empty()) << report.str();
  }
};

TEST_P(OrderBalloonsClearOfItemButtons, DriftwoodCoveWithItsFirstBuildings) {
  ServeEverywhere(driftwood_cove, 0);
}
TEST_P(OrderBalloonsClearOfItemButtons, DriftwoodCoveWithItsUpgradedBuildings) {
  ServeEverywhere(driftwood_cove, 1);
}
TEST_P(OrderBalloonsClearOfItemButtons, LanternBayWithItsFirstBuildings) { ServeEverywhere(lantern_bay, 0); }
TEST_P(OrderBalloonsClearOfItemButtons, LanternBayWithItsUpgradedBuildings) { ServeEverywhere(lantern_bay, 1); }

// A balloon over litter never covers a guest's order balloon, whichever came
// first, and lies under the order balloons: a click in the middle of either
// balloon is that balloon's.
class LitterBalloonsUnderOrders : public OrderBalloonsClearOfItemButtons {
 protected:
  // Litter left by a guest frightened off the lounge; its balloon comes up.
  std::shared_ptr<logic::Item> Litter(gui::GameDesktop& desktop, const std::shared_ptr<logic::Building>& lounge) {
    LeaveLitterOn(desktop, lounge);
    logic::ItemSystem& litter = *desktop.item_system();
    std::shared_ptr<logic::Item> dropped;
    UpdatesUntil([&] { return litter.size() == 1 && (dropped = *litter.begin()) && Balloon(desktop, dropped); }, 5);
    return dropped;
  }
  static gui::CustomerOrderControl* Balloon(gui::GameDesktop& desktop, const std::shared_ptr<logic::Item>& litter) {
    return desktop.items_balloon_controller().balloon_of(litter).get();
  }
  static Box Shown(const kite::Control& balloon) { return {balloon.absolute_position(), balloon.dimensions()}; }
  static Point Middle(const Box& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

  // Whether a click there, through the game's window, selected the balloon.
  bool ClickSelects(gui::CustomerOrderControl& balloon) {
    const Point middle = Middle(Shown(balloon));
    MoveMouse(middle.x, middle.y);
    app->UpdateAfter(20);
    Click(middle.x, middle.y);
    app->UpdateAfter(20);
    const bool selected = balloon.is_selected();
    balloon.deselect();
    return selected;
  }

  // The index among the desktop's children of the child holding the control.
  static int Layer(gui::GameDesktop& desktop, const kite::Control& control) {
    const kite::Control* child = &control;
    while (child->parent() != nullptr && child->parent() != &desktop) child = child->parent();
    int index = 0;
    for (Kite::Widget* widget : desktop.widget().children) {
      if (kite::Control::control_of_widget(widget) == child) return index;
      ++index;
    }
    return -1;
  }
};

TEST_P(LitterBalloonsUnderOrders, ALitterBalloonNeverCoversAnOrderBalloonAndLiesUnderIt) {
  ASSERT_TRUE(NameNewPlayer());
  gui::GameScreen* level = StartLevelOf(driftwood_cove.id, 1);
  ASSERT_NE(level, nullptr);
  auto& desktop = dynamic_cast<gui::GameDesktop&>(*level->desktop());
  logic::Seller& seller = *desktop.game().seller();
  const auto lounge = desktop.game().buildings().of_kind(logic::building_lounge).front();
  // Where the litter's balloon goes with nothing about, and where a guest's
  // balloon hangs from the guest.
  const auto probe = Litter(desktop, lounge);
  ASSERT_NE(probe, nullptr);
  const Point litter_middle = Middle(Shown(*Balloon(desktop, probe)));
  desktop.item_system()->remove(probe);
  const auto guest = Guest(desktop, logic::CustomerKind(1));
  ASSERT_NE(guest, nullptr);
  guest->set_position(512, 700);
  const auto cream = std::make_shared<logic::Item>("cream");
  const auto order = Orders(*guest, *cream);
  const Point middle = Middle(Shown(*order));
  const Point hang{middle.x - 512, middle.y - 700};
  Leaves(*guest);

  const struct {
    const char* what;
    Point by;
  } places[] = {
      {"right where the litter's balloon goes", {0, 0}}, {"a little to its right", {40, 0}},
      {"a little to its left", {-40, 0}},                {"a little above", {0, -40}},
      {"a little below", {0, 40}},                       {"off its lower right corner", {50, 50}},
  };
  for (const bool litter_first : {false, true})
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(place.what) + (litter_first ? ", the litter first" : ", the order first"));
      std::shared_ptr<logic::Item> litter;
      if (litter_first) litter = Litter(desktop, lounge);
      const Point at{litter_middle.x + place.by.x - hang.x, litter_middle.y + place.by.y - hang.y};
      guest->set_position(static_cast<float>(at.x), static_cast<float>(at.y));
      Orders(*guest, *cream);
      if (!litter_first) litter = Litter(desktop, lounge);
      ASSERT_NE(litter, nullptr);
      UpdatesUntil([] { return false; }, 20);  // the balloons' pictures come up
      gui::CustomerOrderControl& over_litter = *Balloon(desktop, litter);
      ASSERT_TRUE(order->is_visible());
      EXPECT_FALSE(corva::math::overlaps(Shown(*order), Shown(over_litter)));
      EXPECT_LT(Layer(desktop, over_litter), Layer(desktop, *order)) << "under the order balloons";
      EXPECT_TRUE(ClickSelects(*order));
      EXPECT_TRUE(ClickSelects(over_litter));
      gui::subject_trajectory_controller(seller)->stop();
      Leaves(*guest);
      desktop.item_system()->remove(litter);
      app->UpdateAfter(20);
    }
}

// The balloons over litter and the balloon of what the seller carries leave
// the seller and the guests in view where there is sand beside them, and a
// guest walking past a balloon moves it aside once, not with every step.
class BalloonsClearOfPeople : public LitterBalloonsUnderOrders {
 protected:
  void SetUp() override {
    LitterBalloonsUnderOrders::SetUp();
    ASSERT_TRUE(NameNewPlayer());
    gui::GameScreen* level = StartLevelOf(driftwood_cove.id, 1);
    ASSERT_NE(level, nullptr);
    desktop = &dynamic_cast<gui::GameDesktop&>(*level->desktop());
    seller = desktop->game().seller().get();
    lounge = desktop->game().buildings().of_kind(logic::building_lounge).front();
  }

  // Where the figure is drawn, on the screen.
  Box Figure(const logic::Obj& who) const {
    const Box box = gui::subject_common_property(who)->renderer().lock()->bounds();
    const Point origin = desktop->absolute_position();
    return {box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y};
  }

  // The figure stands with the middle of its box there (its box follows it
  // at the next update), and walks on from there when told.
  void StandAt(logic::Obj& who, const Point& middle) {
    const auto walk = gui::subject_trajectory_controller(who);
    walk->stop();
    for (int tries = 0; tries < 3 && Middle(Figure(who)) != middle; ++tries) {
      const Point now = Middle(Figure(who));
      who.set_position(who.position().x + static_cast<float>(middle.x - now.x),
                       who.position().y + static_cast<float>(middle.y - now.y));
      app->UpdateAfter(20);
    }
    walk->stop();
  }

  // The guest walks past the box along its middle, from 80 pixels off one
  // side to 80 off the other (rightwards for a way of 1), and `watch` looks
  // after every update; false when the guest never gets there.
  bool WalkPast(logic::Customer& guest, const Box& box, int way, const std::function<void(int update)>& watch) {
    StandAt(guest, {way > 0 ? box.left - 80 : box.right + 80, Middle(box).y});
    bool arrived = false;
    const float across = static_cast<float>(way * (box.dimensions().width + 160));
    gui::subject_trajectory_controller(guest)->move_to(
        corva::math::round_to_point2({guest.position().x + across, guest.position().y}), [&] { arrived = true; });
    for (int update = 0; update < 500 && !arrived; ++update) {
      app->UpdateAfter(20);
      watch(update);
    }
    return arrived;
  }

  // Where the balloon over litter on the lounge goes with nobody about.
  Box LitterBalloonAlone() {
    StandAt(*seller, {900, 700});
    const auto probe = Litter(*desktop, lounge);
    const Box alone = probe ? Shown(*Balloon(*desktop, probe)) : Box{};
    if (probe) desktop->item_system()->remove(probe);
    app->UpdateAfter(20);
    return alone;
  }

  // What the balloon covers of the figures, by name; empty when nothing. A
  // figure's picture changes with its steps: it may reach a few pixels into
  // a balloon before the balloon moves (8), and a frame's walk more into the
  // balloon of what the seller carries, placed as the seller moves, before
  // the guests move.
  std::string Covered(const Box& balloon, const std::vector<std::pair<std::string, const logic::Obj*>>& figures) {
    constexpr int steps_reach = 10;
    std::string covered;
    for (const auto& [name, who] : figures) {
      const Box figure = Figure(*who);
      const Box body{figure.left + steps_reach, figure.top + steps_reach, figure.right - steps_reach,
                     figure.bottom - steps_reach};
      if (corva::math::overlaps(balloon, body)) covered += name + " ";
    }
    return covered;
  }

  gui::GameDesktop* desktop = nullptr;
  logic::Seller* seller = nullptr;
  std::shared_ptr<logic::Building> lounge;
};

TEST_P(BalloonsClearOfPeople, ALitterBalloonLeavesTheSellerAndAGuestInView) {
  const Box alone = LitterBalloonAlone();
  ASSERT_LT(alone.left, alone.right);
  const Point middle = Middle(alone);
  const int half = alone.dimensions().width / 2;
  const auto guest = Guest(*desktop, logic::CustomerKind(1));
  ASSERT_NE(guest, nullptr);
  const Point away{middle.x + 300, middle.y + 250};
  const struct {
    const char* what;
    Point seller;
    Point guest;
  } cases[] = {
      {"the seller right under it", {0, 0}, away},
      {"the seller under its left side", {-half + 10, 0}, away},
      {"the seller under its right side, a guest beside him", {half - 10, 0}, {half + 40, 0}},
      {"a guest right under it, the seller beside", {-half - 30, 0}, {0, 0}},
      {"the seller under its lower edge", {0, half}, away},
  };
  for (const bool litter_first : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (litter_first ? ", the litter first" : ", the people first"));
      std::shared_ptr<logic::Item> litter;
      if (litter_first) litter = Litter(*desktop, lounge);
      StandAt(*seller, {middle.x + c.seller.x, middle.y + c.seller.y});
      StandAt(*guest, c.guest == away ? away : Point{middle.x + c.guest.x, middle.y + c.guest.y});
      if (!litter_first) litter = Litter(*desktop, lounge);
      ASSERT_NE(litter, nullptr);
      app->UpdateAfter(20);
      const Box shown = Shown(*Balloon(*desktop, litter));
      EXPECT_EQ(Covered(shown, {{"the seller", seller}, {"the guest", guest.get()}}), "");
      EXPECT_GE(shown.top, 96) << "below the panel";
      desktop->item_system()->remove(litter);
      app->UpdateAfter(20);
    }
}

// A guest walks past under the balloon over litter and on: the balloon keeps
// clear of them all the way, and moves at most three times (aside, round
// the guest, back) rather than along with the guest's steps.
TEST_P(BalloonsClearOfPeople, AGuestWalkingPastMovesALitterBalloonAsideOnce) {
  const Box alone = LitterBalloonAlone();
  ASSERT_LT(alone.left, alone.right);
  const auto guest = Guest(*desktop, logic::CustomerKind(1));
  ASSERT_NE(guest, nullptr);
  for (const int way : {1, -1}) {
    SCOPED_TRACE(way > 0 ? "walking right" : "walking left");
    const auto litter = Litter(*desktop, lounge);
    ASSERT_NE(litter, nullptr);
    const gui::CustomerOrderControl& balloon = *Balloon(*desktop, litter);
    const Point home = balloon.absolute_position();
    Point was = home;
    int moves = 0;
    EXPECT_TRUE(WalkPast(*guest, alone, way, [&](int update) {
      ASSERT_EQ(Covered(Shown(balloon), {{"the guest", guest.get()}}), "") << "update " << update;
      moves += balloon.absolute_position() != was;
      was = balloon.absolute_position();
    }));
    EXPECT_LE(moves, 3);
    EXPECT_EQ(balloon.absolute_position(), home) << "back over its litter";
    desktop->item_system()->remove(litter);
    app->UpdateAfter(20);
  }
}

// A balloon over litter under the pointer stays where the player aims,
// whoever comes under it, and makes way once the pointer has left it.
TEST_P(BalloonsClearOfPeople, ALitterBalloonUnderThePointerStaysForTheClick) {
  const Box alone = LitterBalloonAlone();
  const auto litter = Litter(*desktop, lounge);
  ASSERT_NE(litter, nullptr);
  const gui::CustomerOrderControl& balloon = *Balloon(*desktop, litter);
  UpdatesUntil([] { return false; }, 20);  // its picture comes up
  const Box aimed_at = Shown(balloon);
  const Point aimed = Middle(aimed_at);
  MoveMouse(aimed.x, aimed.y);
  app->UpdateAfter(20);
  StandAt(*seller, Middle(alone));
  app->UpdateAfter(20);
  EXPECT_EQ(Shown(balloon), aimed_at) << "still under the pointer";
  MoveMouse(aimed.x, 740);
  app->UpdateAfter(20);
  app->UpdateAfter(20);
  EXPECT_EQ(Covered(Shown(balloon), {{"the seller", seller}}), "") << "out of the seller's way";
}

// The seller carrying litter stands while a guest walks past under the
// balloon of what he carries: it keeps clear of the guest all the way.
TEST_P(BalloonsClearOfPeople, TheBalloonOfWhatTheSellerCarriesLeavesAGuestWalkingPastInView) {
  StandAt(*seller, {512, 460});
  const auto litter = std::make_shared<logic::Item>("trash");
  logic::add_property<logic::ItemNormalProperty>(litter);
  seller->items().add(litter);
  std::optional<Box> carried;
  ASSERT_TRUE(UpdatesUntil([&] { return (carried = HeldItemsBalloon(*desktop)).has_value(); }, 50));
  const auto guest = Guest(*desktop, logic::CustomerKind(1));
  ASSERT_NE(guest, nullptr);
  for (const int way : {1, -1}) {
    SCOPED_TRACE(way > 0 ? "walking right" : "walking left");
    Box was = *carried;
    int moves = 0;
    EXPECT_TRUE(WalkPast(*guest, *carried, way, [&](int update) {
      const Box now = *HeldItemsBalloon(*desktop);
      ASSERT_EQ(Covered(now, {{"the guest", guest.get()}}), "") << "update " << update;
      moves += now != was;
      was = now;
    }));
    EXPECT_LE(moves, 3);
    EXPECT_EQ(*HeldItemsBalloon(*desktop), *carried) << "back over the seller";
  }
}

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, BalloonsClearOfPeople, ::testing::Values(Display::software), DisplayName);

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, LitterBalloonsUnderOrders, ::testing::Values(Display::software),
                         DisplayName);

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, OrderBalloonsClearOfItemButtons, ::testing::Values(Display::software),
                         DisplayName);

}  // namespace
}  // namespace screens_test
