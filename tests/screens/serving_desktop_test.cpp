// Serving on a resort level's desktop, on the packed sample content:
// customers come in along the walkway with their views, a click seats them,
// they walk through the cloakroom to their lounge and order, and a click on
// the order sends the seller to them and back to an idle spot.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryPathController.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/desktop/SubjectsUpToBuildingsPred.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/drawn_pixels.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/visitors.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;


class ServingDesktopTest : public GameDesktopFixture {
 protected:
  // The customers go with the level, before the desktop whose controls
  // their views hold.
  void TearDown() override {
    arrivals.reset();
    GameDesktopFixture::TearDown();
  }

  void StartServing() {
    StartGame();
    StartLevel({"driftwood-cove", 0});
    arrivals = std::make_shared<Visitors>();
    desktop->add_listener(arrivals);
  }

  std::shared_ptr<logic::Customer> NextArrival() {
    const std::size_t seen = arrivals->customers.size();
    if (!FramesUntil([&] { return arrivals->customers.size() > seen; }, 120)) return nullptr;
    return arrivals->customers.back();
  }

  // A customer who has walked onto the beach, where a player clicks it.
  std::shared_ptr<logic::Customer> NextCustomerOnTheBeach() {
    const std::shared_ptr<logic::Customer> customer = NextArrival();
    if (customer) FramesUntil([] { return false; }, 2);
    return customer;
  }

  logic::CustomerRouter& router() const { return desktop->game().customer_router(); }

  // The click on a waiting customer, as the object selector hands it on.
  static void Click(const std::shared_ptr<logic::Customer>& customer) {
    gui::obj_selector_property(*customer)->select({0, 0});
  }

  bool AtItsLounge(const std::shared_ptr<logic::Customer>& customer) const {
    const auto visited = router().visited_building(customer);
    return visited && visited->kind() == logic::building_lounge;
  }

  std::shared_ptr<Visitors> arrivals;
};


// A new customer stands at one end of the walkway, walks along it, and has
// its controllers, its picture with the order balloon and its click box.
TEST_F(ServingDesktopTest, CustomersComeInAlongTheWalkwayWithTheirViews) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextArrival();
  ASSERT_NE(customer, nullptr) << "a customer comes within two minutes";
  const gui::PositionsMap& walkway = desktop->level_maps().customer_positions_map();
  const corva::math::Point2<int> first{walkway.first_position().x, walkway.first_position().y};
  const corva::math::Point2<int> last{walkway.last_position().x, walkway.last_position().y};
  const corva::math::Point2<float> start = customer->position();
  EXPECT_TRUE(Distance(start, first) < 16 || Distance(start, last) < 16) << start.x << ", " << start.y;

  const auto common = gui::subject_common_property(*customer);
  ASSERT_NE(common, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<gui::SubjectTrajectoryPathController>(common->trajectory_controller()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<gui::CustomerAnimationController>(common->animation_controller()), nullptr);
  EXPECT_FALSE(common->renderer().expired());
  EXPECT_FALSE(gui::obj_renderer(*customer).expired());
  ASSERT_NE(gui::customer_common_property(*customer), nullptr);
  EXPECT_NE(gui::customer_common_property(*customer)->order_control(), nullptr);
  EXPECT_NE(gui::customer_common_property(*customer)->mood_link(), nullptr);
  EXPECT_NE(gui::obj_selector_property(*customer), nullptr);
  const bool from_last = Distance(start, last) < Distance(start, first);
  EXPECT_EQ(common->trajectory_controller()->direction(), from_last ? gui::direction_left : gui::direction_right);

  FramesUntil([] { return false; }, 2);
  EXPECT_GT(Distance(customer->position(), {static_cast<int>(start.x), static_cast<int>(start.y)}), 20.0f)
      << "it walks along the walkway";
  EXPECT_EQ(router().lounge_of(customer), nullptr) << "nobody seated it";
}

// A click seats a waiting customer: it holds a lounge, walks freely from
// then on, undresses at the cloakroom, lies down in its lounge and orders.
TEST_F(ServingDesktopTest, AClickSeatsACustomerWhoGoesToItsLoungeAndOrders) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  EXPECT_NE(router().lounge_of(customer), nullptr);
  const auto common = gui::subject_common_property(*customer);
  EXPECT_NE(std::dynamic_pointer_cast<gui::SubjectTrajectoryWaveController>(common->trajectory_controller()), nullptr);
  EXPECT_FALSE(gui::obj_selector_property(*customer)->is_selectable()) << "waits for its order now";

  const auto animation = std::dynamic_pointer_cast<gui::CustomerAnimationController>(common->animation_controller());
  ASSERT_TRUE(FramesUntil([&] { return animation->is_undressed(); }, 60)) << "reaches the cloakroom";
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer); }, 60)) << "reaches its lounge";
  EXPECT_EQ(router().visited_building(customer), router().lounge_of(customer));
  Frame(frame_time);
  EXPECT_EQ(animation->action(), gui::customer_action_lie) << "lies down";
  EXPECT_TRUE(FramesUntil([&] { return customer->order().unserved_count() > 0; }, 60)) << "orders";
}

// With the only cloakroom taken by a customer on the way to it, a second
// click seats nobody; the customer goes on waiting.
TEST_F(ServingDesktopTest, AWaitingCustomerIsNotSeatedWhileTheCloakroomIsTaken) {
  StartServing();
  ASSERT_EQ(desktop->game().buildings().count_of_kind(logic::building_cloakroom), 1);
  const std::shared_ptr<logic::Customer> first = NextArrival();
  const std::shared_ptr<logic::Customer> second = NextArrival();
  ASSERT_NE(second, nullptr);
  Click(first);
  Frame(frame_time);
  ASSERT_EQ(router().followers_of_kind_count(logic::building_cloakroom), 1);
  Click(second);
  EXPECT_EQ(router().lounge_of(second), nullptr);
  EXPECT_TRUE(gui::obj_selector_property(*second)->is_selectable());
}

// A beach without a cloakroom seats nobody: the click is refused like one
// on a full cloakroom instead of acting on an unset reason.
TEST_F(ServingDesktopTest, WithoutACloakroomNobodyIsSeated) {
  StartServing();
  std::vector<std::shared_ptr<logic::Building>> kept;
  for (const auto& building : desktop->game().buildings())
    if (building->kind() != logic::building_cloakroom) kept.push_back(building);
  desktop->game().set_buildings(kept.data(), static_cast<int>(kept.size()));
  const std::shared_ptr<logic::Customer> customer = NextArrival();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  EXPECT_EQ(router().lounge_of(customer), nullptr);
  EXPECT_TRUE(gui::obj_selector_property(*customer)->is_selectable());
}

// At the end of the level a customer lying in its lounge gets up and waves,
// and the seller walks back to its place.
TEST_F(ServingDesktopTest, AtTheLevelEndSeatedCustomersWaveAndTheSellerGoesHome) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer); }, 120));
  const std::shared_ptr<logic::Seller>& seller = desktop->game().seller();
  gui::subject_trajectory_controller(*seller)->move_to({100, 500}, nullptr);
  Frame(frame_time);
  desktop->mission()->complete();
  const auto animation = gui::subject_animation_controller(*customer);
  EXPECT_TRUE(FramesUntil([&] { return animation->action() == gui::customer_action_goodbye_happy; }, 10));
  const auto home = desktop->positions_navigator().seller_default_position();
  EXPECT_TRUE(FramesUntil([&] { return Distance(seller->position(), home) < 24; }, 30));
}

// A customer the shark scared stands frozen in its fright; when it leaves it
// is let go and runs to the scared exit, where it leaves the beach.
TEST_F(ServingDesktopTest, AScaredCustomerIsLetGoAndRunsOff) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer) && customer->order().unserved_count() > 0; }, 120));
  const auto common = gui::subject_common_property(*customer);
  common->freeze();
  customer->scare();
  ASSERT_TRUE(FramesUntil([&] { return !common->is_frozen(); }, 5)) << "let go when it wants to leave";
  const auto exit = desktop->positions_navigator().customer_scared_exit_position();
  EXPECT_TRUE(FramesUntil([&] { return customer->has_left() || Distance(customer->position(), exit) < 24; }, 60))
      << "runs to " << exit.x << ", " << exit.y << "; stands at " << customer->position().x << ", "
      << customer->position().y;
}

// The seller starts at its place with the three items it never runs out of.
TEST_F(ServingDesktopTest, TheSellerStartsWithItsViewsAndPermanentItems) {
  StartServing();
  const std::shared_ptr<logic::Seller>& seller = desktop->game().seller();
  const auto home = desktop->positions_navigator().seller_default_position();
  EXPECT_LT(Distance(seller->position(), home), 1.0f);
  const auto common = gui::subject_common_property(*seller);
  ASSERT_NE(common, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<gui::SubjectTrajectoryWaveController>(common->trajectory_controller()), nullptr);
  EXPECT_FALSE(common->renderer().expired());
  std::vector<std::string> names;
  for (const auto& item : seller->items()) {
    names.push_back(item->name());
    const auto normal = logic::property<logic::ItemNormalProperty>(*item);
    EXPECT_TRUE(normal && normal->retained()) << item->name();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"cream", "umbrella-open", "umbrella-close"}));
}

// A click on the order of a customer in its lounge sends the seller to the
// lounge; the customer is served from what the seller carries, and the
// seller walks back to the nearest idle spot.
TEST_F(ServingDesktopTest, AnOrderClickSendsTheSellerWhoServesAndWalksBack) {
  Configure("game", "need_park_seller=\"true\"");
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer) && customer->order().unserved_count() > 0; }, 120));
  const std::shared_ptr<logic::Seller>& seller = desktop->game().seller();
  const auto seller_walk = gui::subject_trajectory_controller(*seller);
  const auto start = seller->position();

  gui::customer_common_property(*customer)->order_control()->click();
  EXPECT_GT(seller_walk->targets_count(), 0) << "the seller sets off";
  ASSERT_TRUE(FramesUntil([&] { return customer->order().unserved_count() == 0; }, 60)) << "served";
  EXPECT_GT(Distance(seller->position(), {static_cast<int>(start.x), static_cast<int>(start.y)}), 20.0f);
  EXPECT_EQ(seller->items().size(), 3u) << "permanent items are handed over as copies";

  const gui::PositionsNavigator& navigator = desktop->positions_navigator();
  ASSERT_GT(navigator.seller_idle_positions_count(), 0u);
  const auto near_idle_spot = [&] {
    for (unsigned i = 0; i < navigator.seller_idle_positions_count(); ++i)
      if (Distance(seller->position(), navigator.seller_idle_position(i)) < 24) return true;
    return false;
  };
  EXPECT_TRUE(FramesUntil([&] { return seller_walk->targets_empty() && near_idle_spot(); }, 30))
      << "parks at " << seller->position().x << ", " << seller->position().y;
}

// A seated customer whose order nobody brings runs out of patience, gets
// up without paying, and walks off the beach; its lounge is free again.
TEST_F(ServingDesktopTest, AnUnservedCustomerLosesPatienceAndLeavesUnhappy) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer) && customer->order().unserved_count() > 0; }, 120));
  const std::shared_ptr<logic::Building> lounge = router().lounge_of(customer);
  ASSERT_NE(lounge, nullptr);
  customer->set_waiting_time(3);

  ASSERT_TRUE(FramesUntil([&] { return router().lounge_of(customer) == nullptr; }, 30)) << "gives up its lounge";
  EXPECT_EQ(arrivals->served, 0) << "nobody was served";
  EXPECT_NEAR(customer->mood_level(), 1.0f, 1e-4f) << "with no patience left";
  EXPECT_TRUE(FramesUntil([&] { return customer->has_left(); }, 60)) << "walks off the beach";
}

// A customer lying in its lounge lies on the lounge's picture, and is drawn
// after it: its position is the lounge's front edge, under the body.
TEST_F(ServingDesktopTest, ALyingCustomerLiesOnItsLounge) {
  StartServing();
  const std::shared_ptr<logic::Customer> customer = NextCustomerOnTheBeach();
  ASSERT_NE(customer, nullptr);
  Click(customer);
  const auto common = gui::subject_common_property(*customer);
  const auto animation = std::dynamic_pointer_cast<gui::CustomerAnimationController>(common->animation_controller());
  ASSERT_TRUE(FramesUntil([&] { return AtItsLounge(customer) && animation->action() == gui::customer_action_lie; }, 120));
  const auto lounge = gui::obj_renderer(*router().lounge_of(customer)).lock();
  const auto lying = common->renderer().lock();
  ASSERT_TRUE(lounge && lying);

  const DrawnPixels body(1024, 768, [&](Kite::Graphics& g) { animation->draw(g); });
  const DrawnPixels bed(1024, 768, [&](Kite::Graphics& g) { lounge->draw(g); });
  ASSERT_TRUE(body.any() && bed.any());
  EXPECT_GT(body.shared_with(bed), body.count() / 2)
      << "body " << body.left << "-" << body.right << " x " << body.top << "-" << body.bottom << ", lounge "
      << bed.left << "-" << bed.right << " x " << bed.top << "-" << bed.bottom;
  const gui::SubjectsUpToBuildingsPred depth_order(desktop->level_maps().obstacles_map());
  EXPECT_TRUE(depth_order(*lounge, *lying)) << "drawn after its lounge";
}

}  // namespace
}  // namespace screens_test
