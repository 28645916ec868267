// Every order can be served by a click on what the player sees, and the
// balloons over the beach leave one another in view. On the last day level of
// each beach, with the first and then the upgraded building of every kind, a
// guest of each kind the level brings, ordering each item of a building,
// stands at each place by that building where guests queue: the guest's order
// balloon covers none of the buildings' item buttons, its tail points at the
// guest, and a click through the game's window in the middle of each of that
// building's buttons sends the seller, who comes back with that item. A
// balloon over litter covers no order balloon and lies under them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/enum_arithmetics.hpp"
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
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/litter.hpp"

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

  // The player owns the upgrade of that rank (0 the first) of every kind of
  // building the beach offers it for.
  void OwnBuildingsOfRank(const std::string& beach, unsigned rank) {
    const auto player = Session().current_profile()->find_property<core::CampaignPlayer>();
    const core::BuildingsUpgrades& upgrades = Session().beach(beach)->buildings_upgrades();
    for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; corva::increment_enum(kind))
      if (upgrades.count(kind) > rank) player->add_building_upgrade(beach, upgrades.building_upgrade(kind, rank));
  }

  gui::BuildingItemsSelectorManager* Selectors(gui::GameDesktop& desktop) const {
    for (Kite::Widget* widget : desktop.widget().children)
      if (auto* manager = dynamic_cast<gui::BuildingItemsSelectorManager*>(kite::Control::control_of_widget(widget)))
        return manager;
    return nullptr;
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
    OwnBuildingsOfRank(beach.id, rank);
    gui::GameScreen* level = StartLevelOf(beach.id, beach.last_day_level);
    if (level == nullptr) return {"the level never started"};
    auto& desktop = dynamic_cast<gui::GameDesktop&>(*level->desktop());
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
              if (fetched && held && gui::overlaps_any(*held, buttons))
                failures.push_back(where.str() + "the seller's balloon with " + ItemName(*item) + " covers item buttons");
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

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, LitterBalloonsUnderOrders, ::testing::Values(Display::software),
                         DisplayName);

INSTANTIATE_TEST_SUITE_P(SoftwareDisplay, OrderBalloonsClearOfItemButtons, ::testing::Values(Display::software),
                         DisplayName);

}  // namespace
}  // namespace screens_test
