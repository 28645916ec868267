// What a resort level's desktop does when a customer takes an item, how a
// lying customer idles, and the player's guide markers, on the packed
// sample content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;


class TookItemDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    customer.reset();
    GameDesktopFixture::TearDown();
  }

  logic::CustomerRouter& router() const { return desktop->game().customer_router(); }

  // The first customer on driftwood-cove's first level, seated by a click,
  // lying in its lounge with an order; the player may own the sand pit,
  // which the level does not place.
  void SeatACustomer(bool with_sand_pit = false) {
    StartGame();
    if (with_sand_pit) BuySandPit();
    StartLevel({"driftwood-cove", 0});
    SeatTheFirstCustomerUntilItOrdersAt(logic::building_lounge);
  }

  // Seats the first waiting customer and plays until it orders at a
  // building of the kind.
  void SeatTheFirstCustomerUntilItOrdersAt(logic::BuildingKind kind) {
    ASSERT_TRUE(FramesUntil([&] { return router().waiting_line(&customer, 1) == 1; }, 120));
    FramesUntil([] { return false; }, 2);
    gui::obj_selector_property(*customer)->select({0, 0});
    ASSERT_TRUE(FramesUntil(
        [&] {
          const auto visited = router().visited_building(customer);
          return visited && visited->kind() == kind && customer->order().unserved_count() > 0;
        },
        120))
        << "orders at a building of kind " << kind;
  }

  void BuySandPit() {
    std::vector<core::BuildingUpgrade> offers;
    session().available_building_upgrades("driftwood-cove", offers);
    for (const core::BuildingUpgrade& upgrade : offers)
      if (upgrade.building_id() == "sand-pit") session().buy_building_upgrade("driftwood-cove", upgrade);
    ASSERT_EQ(session().building_upgrade("driftwood-cove", logic::building_playground).building_id(), "sand-pit");
  }

  void TakesItem(const std::shared_ptr<logic::Item>& item) {
    desktop->game().add_action(
        logic::make_game_action_customer_took_item(customer, router().visited_building(customer), item));
    Frame(frame_time);
  }

  int CustomerAction() const { return gui::subject_animation_controller(*customer)->action(); }

  std::shared_ptr<logic::Customer> customer;
};

// The chain at rest prices an item by its first stage: 15 at a factor of
// 1.5 earns 22, the half dropped.
TEST_F(TookItemDesktopTest, AnItemEarnsItsPriceTimesTheStageFactorTowardsZero) {
  SeatACustomer();
  const std::string stage = "root/game/click-chain-bonus/stages/stage0";
  corva::kite::KitePropertyHolder(stage, corva::kite::common_property_manager_id).value_text("item_price_k", "1");
  corva::properties::Property& factor =
      *corva::kite::common_property_manager()->find_properties(stage)->find_property("item_price_k");
  const std::string shipped = factor.value();
  factor.set_value("1.5");

  // The mini-game result scales the price: the one that makes it 15.
  const auto cream = std::make_shared<logic::Item>("cream");
  const auto normal = logic::add_property<logic::ItemNormalProperty>(cream);
  for (float result = 0; session().item_price(cream) < 15 && result < 100; result += 0.001f)
    normal->set_minigame_result(result);
  ASSERT_EQ(session().item_price(cream), 15);

  const int before = campaign()->money();
  TakesItem(cream);
  EXPECT_EQ(campaign()->money() - before, 22);
  factor.set_value(shipped);
}

// A playground ticket begins nothing where it is taken (the playground
// begins when the customer gets there); the cream begins at once, on the
// lounge.
TEST_F(TookItemDesktopTest, APlaygroundTicketWaitsTheCreamBeginsAtOnce) {
  SeatACustomer(true);
  std::vector<std::shared_ptr<logic::Building>> buildings(desktop->game().buildings().begin(),
                                                          desktop->game().buildings().end());
  const auto sand_pit = std::make_shared<logic::Building>(logic::building_playground, "sand-pit", 0);
  sand_pit->items().add(std::make_shared<logic::Item>("playground"));
  buildings.push_back(sand_pit);
  desktop->game().set_buildings(buildings.data(), static_cast<int>(buildings.size()));
  TakesItem(std::make_shared<logic::Item>("playground"));
  EXPECT_FALSE(router().in_special_action(customer));
  TakesItem(std::make_shared<logic::Item>("cream"));
  EXPECT_TRUE(router().in_special_action(customer));
  EXPECT_EQ(CustomerAction(), gui::customer_action_lie);
}

// A surfer served at the board rack: the seller hands over the board, the
// customer rides out on the water and back, and the ride ends served.
TEST_F(TookItemDesktopTest, ARideServedAtTheBoardRackGoesOutOnTheWaterAndEndsServed) {
  StartGame();
  std::vector<core::BuildingUpgrade> offers;
  session().available_building_upgrades("lantern-bay", offers);
  for (const core::BuildingUpgrade& upgrade : offers)
    if (upgrade.building_id() == "board-rack") session().buy_building_upgrade("lantern-bay", upgrade);
  StartLevel({"lantern-bay", 0});
  SeatTheFirstCustomerUntilItOrdersAt(logic::building_rolling);
  const auto at_rack = customer->position();
  for (const char* board : {"surfing", "ski"}) {
    const auto item = std::make_shared<logic::Item>(board);
    logic::add_property<logic::ItemNormalProperty>(item);
    desktop->game().seller()->items().add(item);
  }
  gui::customer_common_property(*customer)->order_control()->click();
  ASSERT_TRUE(FramesUntil([&] { return router().in_special_action(customer); }, 60)) << "the ride begins";
  float farthest = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        farthest = std::max(farthest, std::hypot(customer->position().x - at_rack.x, customer->position().y - at_rack.y));
        return !router().in_special_action(customer);
      },
      120))
      << "the ride ends";
  EXPECT_GT(farthest, 100.0f) << "out on the water";
  EXPECT_EQ(customer->order().unserved_count(), 0u) << "served";
}

// The idle play of a customer in its lounge runs with its other actions and
// ends lying again, play after play.
TEST_F(TookItemDesktopTest, ALyingCustomerStaysLyingThroughItsIdlePlays) {
  Configure("game",
            "customer_fake_animation_random_time_min=\"0.5\" customer_fake_animation_random_time_max=\"0.6\"");
  SeatACustomer();
  FramesUntil([&] { return CustomerAction() == gui::customer_action_lie; }, 2);
  int plays = 0;
  int previous = CustomerAction();
  for (float t = 0; t < 8 && customer->order().unserved_count() > 0; t += frame_time) {
    Frame(frame_time);
    const int action = CustomerAction();
    if (action == gui::customer_action_fake && previous != action) ++plays;
    ASSERT_TRUE(action == gui::customer_action_lie || action == gui::customer_action_fake)
        << "action " << action << " after " << plays << " idle plays";
    previous = action;
  }
  EXPECT_GE(plays, 2);
}

// The level's guide marks the customer whose order the seller now carries,
// over its order balloon.
TEST_F(TookItemDesktopTest, TheGuideMarksTheCustomerWhoseOrderTheSellerCarries) {
  SeatACustomer();
  std::shared_ptr<gui::UserNavigatorRenderer> navigator;
  for (const auto& renderer : Renderers())
    if (const auto found = std::dynamic_pointer_cast<gui::UserNavigatorRenderer>(renderer)) navigator = found;
  ASSERT_NE(navigator, nullptr);

  const logic::CustomerRequestTags& wanted = customer->order().first_request()->requirement();
  const auto item = std::make_shared<logic::Item>(wanted.first_tag());
  item->set_id(wanted.item_id());
  desktop->game().seller()->items().add(item);
  Frame(frame_time);

  const auto balloon = gui::customer_common_property(*customer)->order_control();
  const float x = static_cast<float>((2 * balloon->position().x + balloon->dimensions().width) / 2);
  const float y = static_cast<float>((2 * balloon->position().y + balloon->dimensions().height) / 2 - 50);
  bool marked = false;
  for (const auto& marker : navigator->shown_markers())
    marked = marked || (marker.point.x == x && marker.point.y == y && !marker.big);
  EXPECT_TRUE(marked) << "a marker at " << x << ", " << y;
}

}  // namespace
}  // namespace screens_test
