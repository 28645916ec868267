// Parking slots at the buildings of a real game on the sample beach's
// places: how slots are taken and freed, and where customers and the seller
// are sent.
#include <gtest/gtest.h>

#include <memory>

#include "desktop_listener_fixture.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/controllers/BuildingsParkingController.hpp"
#include "logic/CustomerRouter.hpp"
#include "session/sample_session.hpp"

namespace {

namespace logic = corva::tidewell::logic;
using corva::tidewell::gui::BuildingsParkingController;
using corva::tidewell::gui::PositionsNavigator;
using Position = BuildingsParkingController::Position;

class BuildingsParkingControllerTest : public listener_test::DesktopListenerTest {
 protected:
  BuildingsParkingControllerTest() {
    navigator.load();
    listen(parking);
    // Three customer places on the beach.
    pit = place(add_building(logic::building_playground, "sand-pit"), 300, 200);
    // Two customer places, and one lounge with one.
    booth = place(add_building(logic::building_cloakroom, "changing-booth"), 100, 100);
    mat = place(add_building(logic::building_lounge, "towel-mat"), 500, 400);
  }

  static std::shared_ptr<logic::Building> place(std::shared_ptr<logic::Building> building, float x, float y) {
    building->set_position(x, y);
    return building;
  }

  // What the desktop does when a customer heads for the building: asks for
  // the place, then the action reaches the listeners.
  Position send(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& building) {
    const Position place = parking->customer_parking_position(building);
    deliver(logic::make_game_action_customer_wants_to_building(customer, building));
    return place;
  }

  session_test::SampleSession sample;
  PositionsNavigator navigator{sample.session, session_test::cove};
  std::shared_ptr<BuildingsParkingController> parking =
      std::make_shared<BuildingsParkingController>(game, sample.session, navigator);
  std::shared_ptr<logic::Building> pit, booth, mat;
};

TEST_F(BuildingsParkingControllerTest, FillsTheSlotsInOrderThenSendsToTheBuilding) {
  start_level();
  const Position expected[] = {{250, 242}, {300, 262}, {350, 242}, {300, 200}};
  std::shared_ptr<logic::Customer> customers[4];
  for (int i = 0; i < 4; ++i) {
    customers[i] = add_customer();
    EXPECT_EQ(send(customers[i], pit), expected[i]) << "customer " << i;
  }
  for (unsigned slot = 0; slot < 3; ++slot) EXPECT_EQ(parking->slot_holder(pit, slot), customers[slot]);
  EXPECT_EQ(parking->slot_holder(pit, 3), nullptr);
}

TEST_F(BuildingsParkingControllerTest, AFreedSlotIsTheNextOneGiven) {
  start_level();
  const auto first = add_customer();
  const auto second = add_customer();
  send(first, booth);
  send(second, booth);
  // A repeated wish keeps the slot and takes no second one (the router
  // itself refuses to hear it twice).
  parking->on_game_action(logic::make_game_action_customer_wants_to_building(first, booth));
  EXPECT_EQ(parking->slot_holder(booth, 0), first);
  EXPECT_EQ(parking->slot_holder(booth, 1), second);
  EXPECT_EQ(parking->customer_parking_position(booth), Position(100, 100));

  // Leaving without a slot there changes nothing.
  const auto stranger = add_customer();
  deliver(logic::make_game_action_customer_wants_to_leave(stranger, booth, nullptr, 0, 1));
  EXPECT_EQ(parking->slot_holder(booth, 1), second);

  game.customer_router().visit_building(first, booth);
  game.customer_router().leave_building(first);
  dispatch();
  EXPECT_EQ(parking->slot_holder(booth, 0), nullptr);
  EXPECT_EQ(send(add_customer(), booth), Position(70, 160));
}

TEST_F(BuildingsParkingControllerTest, AWelcomedCustomerTakesACloakroomSlot) {
  start_level();
  const auto customer = add_customer();
  dispatch();
  game.customer_router().welcome_customer(customer);
  dispatch();
  EXPECT_EQ(parking->slot_holder(booth, 0), customer);
  deliver(logic::make_game_action_customer_wants_to_leave(customer, booth, mat, 0, 1));
  EXPECT_EQ(parking->slot_holder(booth, 0), nullptr);
}

// A customer scared off on its way to the cloakroom (it visits no building
// yet) kept the cloakroom's place while it ran off the beach.
TEST_F(BuildingsParkingControllerTest, ALeavingCustomerFreesThePlaceItWalkedTo) {
  start_level();
  const auto scared = add_customer();
  send(scared, booth);
  deliver(logic::make_game_action_customer_wants_to_leave(scared, nullptr, mat, 0, 1));
  EXPECT_EQ(parking->slot_holder(booth, 0), nullptr);
}

// A customer taken out of the game without leaving its building first used
// to keep its slot (and be kept alive by it) until the level ended.
TEST_F(BuildingsParkingControllerTest, ADisappearedCustomerFreesItsSlot) {
  start_level();
  const auto gone = add_customer();
  send(gone, pit);
  deliver(logic::make_game_action_customer_disappeared(gone));
  EXPECT_EQ(parking->slot_holder(pit, 0), nullptr);
  EXPECT_EQ(parking->customer_parking_position(pit), Position(250, 242));
}

TEST_F(BuildingsParkingControllerTest, SendsTheSellerAndTheLeavingCustomer) {
  start_level();
  EXPECT_EQ(parking->seller_parking_position(mat), Position(546, 418));
  const auto seated = add_customer();
  dispatch();
  game.customer_router().welcome_customer(seated);
  ASSERT_EQ(game.customer_router().lounge_of(seated), mat);
  EXPECT_EQ(parking->goodbye_position(seated), Position(500, 460));

  // Without a lounge a customer says goodbye where it stands.
  const auto standing = add_customer();
  standing->set_position(12, 34);
  EXPECT_EQ(parking->goodbye_position(standing), Position(12, 34));

  const auto unknown = std::make_shared<logic::Building>(logic::building_food, "no-such-building", 0);
  EXPECT_EQ(session_test::failure_of([&] { parking->seller_parking_position(unknown); }),
            "Attempt to take non-existent seller parking position");
  // A building the table never saw has no slot: the customer goes to it.
  unknown->set_position(7, 8);
  EXPECT_EQ(parking->customer_parking_position(unknown), Position(7, 8));
}

}  // namespace
