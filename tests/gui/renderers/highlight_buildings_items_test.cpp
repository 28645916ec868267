// The tutorial's highlight over the buildings' item buttons: one per item a
// building holds that a visitor's order asks for, a shop's article by the
// very article, found when it is switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../characters/loader_fixture.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/Control.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/customers_fixture.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;
using Points = std::vector<Point>;
using customers_test::order_for;

// The offsets are added to a building's position to give its button's place. The kiosk has no
// offset-1: its items are juice, juice, sandwich, the juices share the button of index 0 and the
// sandwich, third in the list, uses index 2.
const std::string highlight_skin =
    "<game><building-items-selector><button-background path=\"Gui/BuildingItems/button-background\"/>"
    "</building-items-selector><highlight-buildings-items-renderer><animation path=\"highlight.a3d\"/>"
    "</highlight-buildings-items-renderer></game>"
    "<buildings-item-selector><kiosk offset-0=\"10; -40\" offset-2=\"90; -40\"/>"
    "<gift-shop offset-0=\"0; -40\" offset-1=\"40; -40\"/></buildings-item-selector>";

// Members are built in declaration order, so the folder exists before the skins written into it,
// and the selectors and the game exist before the highlight that takes their addresses and is
// destroyed first.
class ItemsHighlightTest : public ::testing::Test {
 protected:
  ItemsHighlightTest() {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    loader_test::write_animation_file("data/highlight.a3d");
    scene.set_dimensions({800, 600});
    scene.add_child(selectors);
    kiosk = add_building(logic::building_food, "kiosk", {100, 300});
    // The order of adding decides which offset an item's button gets, so changing it moves the
    // expected points.
    for (const char* name : {"juice", "juice", "sandwich"}) kiosk->items().add(customers_test::make_item(name));
    shop = add_building(logic::building_souvenir, "gift-shop", {400, 300});
    for (const char* article : {"souvenir_00", "souvenir_01"}) shop->items().add(good("souvenir", article));
    // A building whose items no selector shows.
    bar = add_building(logic::building_food, "bar", {600, 300});
    // The bar joins the level but is never given to the selectors, so its cocktail has no button
    // to highlight.
    bar->items().add(customers_test::make_item("cocktail"));
    // The buildings must be in the level's list before the game starts with it; the frame then
    // processes the actions the start has queued.
    game.start(level);
    frame();
    selectors.add_building(kiosk);
    selectors.add_building(shop);
  }

  // The name must match an element of the skin's selector settings for the building's buttons to
  // find their offsets.
  std::shared_ptr<logic::Building> add_building(logic::BuildingKind kind, const std::string& name,
                                                math::Point2<float> at) {
    auto building = std::make_shared<logic::Building>(kind, name, 0);
    building->set_position(at);
    level.buildings.push_back(building);
    return building;
  }

  // Both souvenirs share one kind, so the id and the picture, each set to the article's name, are
  // what tell them apart.
  static std::shared_ptr<logic::Item> good(const std::string& kind, const std::string& article) {
    auto item = customers_test::make_item(kind);
    item->set_id(article);
    add_item_visual_property(item, article);
    return item;
  }

  void frame() {
    std::vector<logic::GameAction> actions(game.actions_count());
    const int taken = game.take_actions(actions.data(), static_cast<int>(actions.size()));
    game.process_actions(actions.data(), taken);
  }

  // A customer at the building with the order.
  std::shared_ptr<logic::Customer> visitor(const std::shared_ptr<logic::Building>& building,
                                           const logic::CustomerOrder& order) {
    // The appearance is processed in a frame of its own before the router sends the customer to
    // the building, and the order is set only after the visit's frame.
    auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
    game.add_object(customer);
    customer->set_waiting_time(100);
    game.add_action(logic::make_game_action_customer_appeared(customer));
    frame();
    game.customer_router().visit_building(customer, building);
    frame();
    customer->set_order(order);
    return customer;
  }

  // Switching on is what collects the positions. They are sorted by x, then y, so the expected
  // lists don't depend on the order of customers or buildings, and duplicates stay.
  Points highlighted() {
    highlight.set_enabled(true);
    Points points = highlight.positions();
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return points;
  }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins{folder.path(), highlight_skin};
  kite::Control scene;
  BuildingItemsSelectorManager selectors;
  customers_test::TestLevel level;
  logic::Game game;
  std::shared_ptr<logic::Building> kiosk, shop, bar;
  HighlightBuildingsItemsRenderer highlight{scene, &selectors, &game};
};

TEST_F(ItemsHighlightTest, NoOrdersNoHighlights) {
  EXPECT_TRUE(highlighted().empty());
  EXPECT_TRUE(highlight.is_enabled());
}

// A juice order lights both juices of the kiosk (one button); the souvenir
// order its very article, which the shop's selector keys by picture; the
// cocktail, which no selector shows, and the served order nothing.
TEST_F(ItemsHighlightTest, EachOrderedItemOfEachBuildingIsHighlightedAtItsButton) {
  visitor(kiosk, order_for("juice"));
  visitor(shop, order_for("souvenir", "souvenir_01"));
  visitor(bar, order_for("cocktail"));
  const auto served = visitor(kiosk, order_for("sandwich"));
  for (auto& request : served->order()) request.set_served();
  // Kiosk (100, 300) plus (10, -40) gives (110, 260), once per juice; shop (400, 300) plus (40,
  // -40) gives (440, 260). The served sandwich would have added (190, 260).
  const Points expected{{110, 260}, {110, 260}, {440, 260}};
  EXPECT_EQ(highlighted(), expected);
}

TEST_F(ItemsHighlightTest, AnOrderStillOpenCountsByItsFirstRequestEvenWhenServed) {
  logic::CustomerOrder order = order_for("sandwich");
  order.add_request(*order_for("souvenir", "souvenir_00").first_request());
  // Only the first of the two requests is served, so the order as a whole stays open and the
  // sandwich is still lit at 100 + 90.
  order.begin()->set_served();
  visitor(kiosk, order);
  EXPECT_EQ(highlighted(), (Points{{190, 260}}));
}

TEST_F(ItemsHighlightTest, PositionsAreFoundWhenSwitchedOnAndDroppedWhenOff) {
  visitor(kiosk, order_for("sandwich"));
  EXPECT_EQ(highlighted().size(), 1u);
  visitor(shop, order_for("souvenir", "souvenir_00"));
  // This reads the positions directly, because highlighted() would switch the highlight on again.
  EXPECT_EQ(highlight.positions().size(), 1u) << "a later order waits for the next switch";
  highlight.set_enabled(false);
  EXPECT_FALSE(highlight.is_enabled());
  EXPECT_TRUE(highlight.positions().empty());
  EXPECT_EQ(highlighted(), (Points{{190, 260}, {400, 260}}));
}

}  // namespace
}  // namespace corva::tidewell::gui
