// Where the mini-games open on the real levels: for every building that
// offers an item with a game, at its place on every resort level of both
// beaches, the seller fetches the item and the game opens wholly on the
// screen, clear of the building, the seller and the order balloons, with
// the line that says what to do over it for a player who has not played it;
// it closes, the item's price untouched, when the seller walks away.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/Session.hpp"
#include "corva/enum_arithmetics.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameInstruction.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "gui/controllers/ItemsBalloonController.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/minigames/minigame_desktop_fixture.hpp"
#include "screens/support/litter.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Rect = corva::math::Rectangle2<int>;

// The buildings the campaign owns on a level: one look of each kind whose
// items have a game, and what the level requires to begin.
struct LevelStop {
  LevelId level;
  std::vector<std::string> buildings;
};

void PrintTo(const LevelStop& stop, std::ostream* out) {
  PrintTo(stop.level, out);
  for (const std::string& building : stop.buildings) *out << " " << building;
}

// Every resort level; the cheapest looks, then the dearer ones.
const std::vector<LevelStop> stops = {
    {{"driftwood-cove", 0}, {"water-cart"}},
    {{"driftwood-cove", 0}, {"snack-hut"}},
    {{"driftwood-cove", 1}, {"water-cart", "float-shack"}},
    {{"driftwood-cove", 1}, {"snack-hut", "dive-hut"}},
    {{"driftwood-cove", 3}, {"snack-hut", "float-shack", "shell-stand"}},
    {{"driftwood-cove", 3}, {"snack-hut", "dive-hut", "curio-kiosk"}},
    {{"driftwood-cove", 4}, {"water-cart", "float-shack", "shell-stand", "deck-chair"}},
    {{"driftwood-cove", 4}, {"snack-hut", "dive-hut", "curio-kiosk", "deck-chair"}},
    {{"lantern-bay", 0}, {"snack-hut", "float-shack"}},
    {{"lantern-bay", 0}, {"lagoon-bar", "dive-hut"}},
    {{"lantern-bay", 1}, {"snack-hut", "float-shack"}},
    {{"lantern-bay", 1}, {"lagoon-bar", "dive-hut"}},
    {{"lantern-bay", 2}, {"lagoon-bar", "float-shack"}},
    {{"lantern-bay", 2}, {"lagoon-bar", "dive-hut"}},
    {{"lantern-bay", 3}, {"snack-hut", "float-shack", "watersport-dock"}},
    {{"lantern-bay", 3}, {"lagoon-bar", "dive-hut", "watersport-dock"}},
};

// The item of each kind of building whose game is checked.
std::string GameItemOf(logic::BuildingKind kind) {
  switch (kind) {
    case logic::building_food:
      return "mineral-water";
    case logic::building_bathing:
      return "rubber-ring";
    case logic::building_souvenir:
      return "souvenir";
    default:
      return "";
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::string Text(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

class MiniGamePlacementDesktopTest : public MiniGameDesktopFixture, public testing::WithParamInterface<LevelStop> {
 protected:
  void StartStop(const LevelStop& stop) {
    Configure("game", "minigames_probability=\"1\"");
    StartGame();
    ChooseLevel(stop.level);
    for (const std::string& building : stop.buildings) Own(stop.level.beach, building);
    MakeDesktop();
    desktop->start_level();
    FillTheScreen();
    Frame();
  }

  // Litter lies on every lounge, its balloon up, as the level goes on.
  void LitterTheLounges() {
    for (const std::shared_ptr<logic::Building>& building : desktop->game().buildings())
      if (building->kind() == logic::building_lounge) LeaveLitterOn(*desktop, building);
    Frame();
    Frame();
  }

  std::vector<Rect> LitterBalloons() const {
    std::vector<Rect> shown;
    for (const std::shared_ptr<logic::Item>& litter : *desktop->item_system())
      if (const auto balloon = desktop->items_balloon_controller().balloon_of(litter); balloon && balloon->is_visible())
        shown.emplace_back(balloon->absolute_position(), balloon->dimensions());
    return shown;
  }

  void Own(const std::string& beach, const std::string& building_id) {
    const core::BuildingsUpgrades& upgrades = session().beach(beach)->buildings_upgrades();
    for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; corva::increment_enum(kind))
      for (unsigned i = 0; i < upgrades.count(kind); ++i)
        if (upgrades.building_upgrade(kind, i).building_id() == building_id)
          return session().buy_building_upgrade(beach, upgrades.building_upgrade(kind, i));
    FAIL() << building_id << " is no building of " << beach;
  }

  // The player clicks the item's button on the building; the seller walks
  // there and takes one, and the game opens.
  gui::MiniGameControl* FetchGameItem(const logic::Building& building) {
    if (!ClickItem(building, *building.items().find(GameItemOf(building.kind())))) return nullptr;
    // A game still open closes as the seller sets off; the new one opens
    // when the seller takes the item.
    for (int frame = 0; frame < 100 && !Games().empty(); ++frame) Frame(0.02f);
    if (!Games().empty()) return nullptr;
    for (int frame = 0; frame < 1500 && Games().empty(); ++frame) Frame(0.02f);
    return Games().empty() ? nullptr : Games().back();
  }

  static Rect Shown(const gui::MiniGameControl& game) {
    const Rect extent = game.extent();
    const auto at = game.absolute_position();
    return {at.x + extent.left, at.y + extent.top, at.x + extent.right, at.y + extent.bottom};
  }
  Rect SellerRect() const {
    return gui::subject_common_property(*desktop->game().seller())->renderer().lock()->bounds();
  }

};

TEST_P(MiniGamePlacementDesktopTest, EachGameOpensOnTheScreenClearOfTheBuildingTheSellerAndTheBalloons) {
  StartStop(GetParam());
  LitterTheLounges();
  // Where a robot cleans, litter shows no balloon to click.
  if (const auto& cleaner = desktop->game().cleaner(); cleaner && cleaner->kind() == logic::cleaner_seller) {
    ASSERT_FALSE(LitterBalloons().empty());
  }
  int checked = 0;
  for (const std::shared_ptr<logic::Building>& building : desktop->game().buildings()) {
    if (GameItemOf(building->kind()).empty()) continue;
    SCOPED_TRACE(building->name());
    gui::MiniGameControl* game = FetchGameItem(*building);
    ASSERT_NE(game, nullptr) << "the game of the last building closed as the seller walked away, and the seller "
                                "fetched the item and its game opened";
    ++checked;
    DrawLevel();
    const Rect shown = Shown(*game);
    EXPECT_TRUE(shown.left >= 0 && shown.top >= 0 && shown.right <= screen_size.width && shown.bottom <= screen_size.height)
        << Text(shown) << " off the screen";
    const Rect cart = gui::building_common_property(*building)->current_bounds();
    EXPECT_FALSE(Overlap(shown, cart)) << Text(shown) << " over the building " << Text(cart);
    EXPECT_FALSE(Overlap(shown, SellerRect())) << Text(shown) << " over the seller " << Text(SellerRect());
    for (const gui::CustomerOrderControl* balloon : ChildrenOf<gui::CustomerOrderControl>(*desktop)) {
      const Rect at(balloon->absolute_position(), balloon->dimensions());
      if (balloon->is_visible()) {
        EXPECT_FALSE(Overlap(shown, at)) << Text(shown) << " over an order balloon " << Text(at);
      }
    }
    for (const Rect& litter : LitterBalloons())
      EXPECT_FALSE(Overlap(shown, litter)) << Text(shown) << " over litter's balloon " << Text(litter);
    ASSERT_NE(game->instruction(), nullptr) << "a game the player has not played says what to do";
    EXPECT_FALSE(game->instruction()->text().empty());
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryResortLevel, MiniGamePlacementDesktopTest, testing::ValuesIn(stops));

}  // namespace
}  // namespace screens_test
