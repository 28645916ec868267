// The watchdog every played level runs under, shown the faults it is there
// to catch on driftwood-cove level 1: the level's own time is held still
// (or a flag set by hand) while the watchdog's runs on, as a controller that
// stopped advancing would leave it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/sound/sound_loader.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingsParkingController.hpp"
#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"
#include "gui/controllers/CustomerActionController.hpp"
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/play_watchdog.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;

class FirstArrival : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction& action) override {
    if (action.kind() == logic::customer_appeared && action.payload() && !customer)
      customer = action.data<logic::GameActionCustomerAppeared>().customer;
  }
  bool is_finished() override { return false; }
  std::shared_ptr<logic::Customer> customer;
};

class PlayWatchdogTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    customer.reset();
    watchdog.reset();
    GameDesktopFixture::TearDown();
  }

  // The level runs until its first customer walks along the walkway.
  void StartWithACustomer() {
    StartGame();
    StartLevel({"driftwood-cove", 0});
    const auto arrival = std::make_shared<FirstArrival>();
    desktop->add_listener(arrival);
    for (int frame = 0; frame < 6000 && !arrival->customer; ++frame) Frame(0.05f);
    ASSERT_NE(arrival->customer, nullptr) << "a customer comes within five minutes";
    customer = arrival->customer;
    for (int frame = 0; frame < 20; ++frame) Frame(0.05f);
    watchdog = PlayWatchdog::watch(*desktop);
  }

  // The level stands still for the seconds while the watchdog watches them
  // go by; the failures it reports.
  std::vector<std::string> StandStill(float seconds) {
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
        desktop->do_update(0);
        watchdog->after_frame(0.1f);
      }
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
  }

  // Whether one of the messages holds every one of the parts.
  static bool Reported(const std::vector<std::string>& messages, std::initializer_list<std::string> parts) {
    for (const std::string& message : messages) {
      bool all = true;
      for (const std::string& part : parts) all = all && message.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::string CustomerName() const { return "customer " + std::to_string(customer->serial()) + " ("; }

  std::shared_ptr<logic::Customer> customer;
  std::shared_ptr<PlayWatchdog> watchdog;
};

// A customer marked walking that gets nowhere is reported once five seconds
// have gone by, not before, and with its name and place; a frozen one
// stands still on purpose.
TEST_F(PlayWatchdogTest, AWalkerThatGetsNowhereIsReportedAfterFiveSecondsUnlessFrozen) {
  StartWithACustomer();
  const auto common = gui::subject_common_property(*customer);
  ASSERT_TRUE(common->trajectory_controller()->is_moving());
  EXPECT_FALSE(Reported(StandStill(4.8f), {CustomerName()}));
  const auto late = StandStill(0.4f);
  EXPECT_TRUE(Reported(late, {CustomerName(), "marked moving", "standing at"})) << ::testing::PrintToString(late);

  common->freeze();
  watchdog = PlayWatchdog::watch(*desktop);
  EXPECT_FALSE(Reported(StandStill(8), {CustomerName()}));
}

// The customer's undressing hold at the cloakroom may run its time and a
// second more; past that the freeze is reported.
TEST_F(PlayWatchdogTest, AHoldPastItsDurationAndASecondIsReported) {
  StartWithACustomer();
  gui::obj_selector_property(*customer)->select({0, 0});
  const gui::FreezeSubjectSpecialActionController* hold = nullptr;
  std::shared_ptr<const gui::SubjectSpecialActionControllerBase> running;
  for (int frame = 0; frame < 2400 && hold == nullptr; ++frame) {
    Frame(0.05f);
    running = desktop->customer_action_controller().running_action(customer);
    hold = dynamic_cast<const gui::FreezeSubjectSpecialActionController*>(running.get());
  }
  ASSERT_NE(hold, nullptr) << "the customer undresses at the cloakroom";
  ASSERT_GT(hold->duration(), 0.0f);
  ASSERT_LT(hold->duration(), 30.0f);
  watchdog = PlayWatchdog::watch(*desktop);
  EXPECT_FALSE(Reported(StandStill(hold->duration() + 0.8f), {"frozen"}));
  const auto late = StandStill(0.4f);
  EXPECT_TRUE(Reported(late, {CustomerName(), "frozen for"})) << ::testing::PrintToString(late);
}

// A customer heading for a building holds a slot there; one that has left
// the beach and still holds it is reported.
TEST_F(PlayWatchdogTest, AParkingSlotHeldByACustomerWhoLeftIsReported) {
  StartWithACustomer();
  gui::obj_selector_property(*customer)->select({0, 0});
  Frame(0.05f);
  bool holds_a_slot = false;
  for (const auto& building : desktop->game().buildings())
    for (unsigned slot = 0; slot < desktop->positions_navigator().positions_count(building->name()); ++slot)
      holds_a_slot = holds_a_slot || desktop->buildings_parking_controller().slot_holder(building, slot) == customer;
  ASSERT_TRUE(holds_a_slot) << "the seated customer heads for the cloakroom";
  EXPECT_FALSE(Reported(StandStill(0.1f), {"parking"}));
  customer->set_left();
  const auto late = StandStill(0.1f);
  EXPECT_TRUE(Reported(late, {"customer " + std::to_string(customer->serial()), "holds parking slot"}))
      << ::testing::PrintToString(late);
}

// The seller held by an action of its own may stay for its longest action,
// not for half a minute; a held seller is not a stuck walker.
TEST_F(PlayWatchdogTest, ASellerBusyLongerThanItsLongestActionIsReported) {
  StartWithACustomer();
  const auto& seller = desktop->game().seller();
  gui::subject_trajectory_controller(*seller)->move_to({100, 500}, nullptr);
  Frame(0.05f);
  ASSERT_TRUE(gui::subject_trajectory_controller(*seller)->is_moving());
  seller->set_held(true);
  EXPECT_FALSE(Reported(StandStill(0.5f), {"the seller"}));
  const auto late = StandStill(30);
  EXPECT_TRUE(Reported(late, {"the seller", "busy for"})) << ::testing::PrintToString(late);
  EXPECT_FALSE(Reported(late, {"the seller", "marked moving"}));
  seller->set_held(false);
}

// The robot queues a piece of trash that is not on the beach (or that went
// without the robot hearing of it): its queue cannot empty, and is reported.
TEST_F(PlayWatchdogTest, ARobotQueueLeftWithNoTrashOnTheBeachIsReported) {
  StartGame();
  StartLevel({"lantern-bay", 3});
  Frame(0.05f);
  const std::shared_ptr<logic::Cleaner>& robot = desktop->game().cleaner();
  ASSERT_NE(robot, nullptr);
  ASSERT_EQ(robot->kind(), logic::cleaner_robot) << "the sample's robot level";
  const auto navigator =
      std::dynamic_pointer_cast<gui::CleaningRobotNavigatorProperty>(gui::cleaner_navigator_property(*robot));
  ASSERT_NE(navigator, nullptr);
  // The seller's welcome is over: the standstill below stops his action's timer too.
  for (int frame = 0; frame < 200 && desktop->game().seller()->is_held(); ++frame) Frame(0.05f);
  watchdog = PlayWatchdog::watch(*desktop);
  EXPECT_TRUE(StandStill(3).empty()) << "nothing queued, nothing to say";

  const auto lounges = desktop->game().buildings().of_kind(logic::building_lounge);
  ASSERT_FALSE(lounges.empty());
  const auto trash = std::make_shared<logic::Item>(logic::name_of(logic::item_trash));
  trash->set_position(lounges.front()->position().x, lounges.front()->position().y);
  gui::add_item_trash_property(trash, lounges.front());
  navigator->on_trash_appeared(trash);
  ASSERT_EQ(navigator->queue().size(), 1u);
  EXPECT_FALSE(Reported(StandStill(0.8f), {"robot"}));
  const auto late = StandStill(0.4f);
  EXPECT_TRUE(Reported(late, {"the cleaning robot", "1 piece of trash queued", "no trash left"}))
      << ::testing::PrintToString(late);
}

// A game that ends with a sound still playing leaves nothing of its sound
// manager behind: the next game of the process (as the next test, or a
// benchmark's next level) plays its own sounds without touching it.
class SecondGameSoundsTest : public OwnScreenTest {};

TEST_F(SecondGameSoundsTest, AGameEndingWithASoundPlayingLeavesNoneToTheNext) {
  UsePackedGameWithoutThreads();
  Start();
  const std::int32_t playing = gui::play_sound("customer-order-activated", true);
  ASSERT_NE(playing, 0);
  ASSERT_TRUE(corva::kite::is_playing(playing));
  app.reset();
  Start();
  EXPECT_FALSE(corva::kite::is_playing(playing));
  // Each play first looks over the instances playing: none of them is the
  // first game's.
  gui::play_sound("customer-order-activated");
  EXPECT_FALSE(corva::kite::is_playing(playing));
}

}  // namespace
}  // namespace screens_test
