// The actions of customers over a real level: timed holds, the walk to a
// ride and the ride itself (aquapark and the bathing and rolling rides), the
// playground and the cream, each ending in a served customer; with a
// watchdog over every frame that no hold outlives its time by a second.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/controllers/AquaparkCustomerSpecialActionController.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/ComplexCustomerSpecialActionController.hpp"
#include "gui/controllers/ride_level.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/SpriteRendererLink.hpp"

namespace corva::tidewell::gui {
namespace {

using math::Point2;
using ride_test::Rider;

// The rides' places, written for these tests: the slide's finish lies
// (-70, 95) from the tower at (900, 330); the surf ride has extra pictures
// numbered 1, 2 and 4.
const std::string ride_document = R"(<root><beaches>
  <lantern-bay><customer-special-actions>
    <slide-tower finish_offset="-70; 95" finish_move="-110; 130" top_level="true"/>
    <surfing start_position="700; 200" finish_position="600; 200" top_level="true">
      <additional-sprites>
        <sprite.00001><left path="rides/spray-left"/><right path="rides/spray-right"/></sprite.00001>
        <sprite.00002><left path="rides/wake"/></sprite.00002>
        <sprite.00004><left path="rides/lost"/></sprite.00004>
      </additional-sprites>
    </surfing>
    <matrass start_position="180; 220" finish_position="260; 220"/>
  </customer-special-actions></lantern-bay>
</beaches></root>)";

// Handed to the level's base class, which calls it with the data folder. The xml subfolder must
// exist by then, since opening a file stream creates the file but not its folder.
void write_ride_document(const std::string& folder) {
  std::ofstream(folder + "/xml/customer-special-actions.xml") << ride_document;
}

class CustomerActionControllerTest : public desktop_test::LevelAssemblyTest, public ride_test::RideLevel {
 protected:
  // The document writer goes to the first base and the session it prepares to the second, so the
  // order of the bases matters. Unlike a fixture that starts by itself, this one leaves start() to
  // the tests, because buildings are added before it.
  explicit CustomerActionControllerTest(const std::string& beach_id = session_test::cove)
      : LevelAssemblyTest(write_ride_document), RideLevel(session(), beach_id, ride_test::open_beach()) {}
};

// --- Timed actions ---------------------------------------------------------

TEST_F(CustomerActionControllerTest, ATimedActionHoldsThenShowsAgainWhatTheCustomerShowedBefore) {
  start();
  Rider& rider = add_rider({100, 100});
  // Something recognisable to return to: the start without a restore action has to remember this
  // and show it again at the end.
  rider.animation->explicit_action = customer_action_lie;
  int ended = 0;
  controller.start_action_for(rider.customer, customer_action_satisfied_lie, 0.5f, [&ended] { ++ended; });
  EXPECT_TRUE(rider.frozen());
  EXPECT_EQ(rider.animation->explicit_action, customer_action_satisfied_lie);
  EXPECT_TRUE(controller.has_action(rider.customer));
  EXPECT_TRUE(controller.is_interruptible(rider.customer));
  EXPECT_FALSE(controller.runs_special_action(rider.customer));
  // The two runs bracket the hold of 0.5 s: it is still running after 0.4 s and over after 0.6 s.
  run_for(0.4f);
  EXPECT_EQ(ended, 0);
  run_for(0.2f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(rider.frozen());
  EXPECT_EQ(rider.animation->explicit_action, customer_action_lie);
  EXPECT_FALSE(controller.has_action(rider.customer));

  // With a restore action of its own, and for one play in the walk's direction.
  rider.animation->play_times[{customer_action_goodbye_happy, rider.walk().direction()}] = 0.25f;
  // No duration is given, so the hold lasts one play of the animation, here the 0.25 s set for the
  // direction the customer faces. It has not ended after 0.2 s and has after 0.3 s.
  controller.start_action(rider.customer, customer_action_goodbye_happy, customer_action_stand, [&ended] { ++ended; });
  run_for(0.2f);
  EXPECT_EQ(ended, 1);
  run_for(0.1f);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(rider.animation->explicit_action, customer_action_stand);
}

TEST_F(CustomerActionControllerTest, ANewActionEndsAnInterruptibleOneFirstAndIsDroppedByAnotherOne) {
  start();
  Rider& rider = add_rider({100, 100});
  std::vector<std::string> order;
  controller.start_action_for(rider.customer, customer_action_satisfied_stand, customer_action_stand, 5.0f,
                              [&] {
                                order.push_back("satisfied ended showing " +
                                                std::to_string(rider.animation->explicit_action));
                              });
  // The running hold is interruptible, so its end runs inside this call, before the new action
  // shows. The text recorded there ends in 0, the stand action, which proves that the restore came
  // before the callback.
  controller.start_action(rider.customer, customer_action_fake, false, [&] { order.push_back("fake ended"); });
  EXPECT_EQ(order, (std::vector<std::string>{"satisfied ended showing 0"}));
  EXPECT_EQ(rider.animation->explicit_action, customer_action_fake);
  EXPECT_FALSE(controller.is_interruptible(rider.customer));

  int dropped = 0;
  // Both requests meet an action that may not be interrupted. They are dropped with their
  // callbacks, which never run, not even when the running action ends.
  controller.start_action_for(rider.customer, customer_action_goodbye_happy, 1.0f, [&dropped] { ++dropped; });
  controller.start_action(rider.customer, customer_action_satisfied_stand, [&dropped] { ++dropped; });
  EXPECT_EQ(rider.animation->explicit_action, customer_action_fake);
  run_for(1.1f);
  EXPECT_EQ(order.back(), "fake ended");
  EXPECT_EQ(dropped, 0);
  EXPECT_FALSE(rider.frozen());
}

// Held in place until removed or interrupted: no hold may end by itself
// with a duration of 0 or less, except as the next update's end.
TEST_F(CustomerActionControllerTest, HoldsWithoutATimeEndAtTheNextUpdateUnlessHeldUntilStopped) {
  start();
  Rider& rider = add_rider({100, 100});
  // NaN is among them because every comparison with it is false, so a check written the wrong way
  // round could keep such a hold forever.
  for (const float duration : {0.0f, -2.0f, std::nanf("")}) {
    int ended = 0;
    controller.start_action_for(rider.customer, customer_action_fake, duration, [&ended] { ++ended; });
    // The customer is frozen even for a duration of zero: the end belongs to the next update and
    // not to the call that starts the hold.
    EXPECT_TRUE(rider.frozen()) << duration;
    frame();
    EXPECT_EQ(ended, 1) << duration;
    EXPECT_FALSE(rider.frozen()) << duration;
  }
  // This hold is meant to last, so the watchdog over long holds has to leave the customer alone.
  rider.watched = false;
  int ended = 0;
  controller.start_action_for(rider.customer, customer_action_lie, CustomerActionController::hold_until_stopped,
                              [&ended] { ++ended; });
  run_for(3.0f);
  EXPECT_TRUE(rider.frozen());
  // Interrupting is one way out of an endless hold, and it runs the hold's end like any other
  // interruption.
  controller.start_action(rider.customer, customer_action_fake, {});
  EXPECT_EQ(ended, 1);
}

TEST_F(CustomerActionControllerTest, RemovingAbandonsANonInterruptibleHoldWithoutItsEnd) {
  start();
  Rider& rider = add_rider({100, 100});
  int ended = 0;
  controller.start_action_for(rider.customer, customer_action_satisfied_stand, 1.0f, [&ended] { ++ended; });
  // The interruptible hold ends properly here: its callback runs and the customer is free. The one
  // below, which may not be interrupted, is only forgotten.
  controller.remove_action(rider.customer);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(rider.frozen());

  rider.watched = false;  // the desktop unfreezes a customer it removed this way
  controller.start_action(rider.customer, customer_action_lie, false, [&ended] { ++ended; });
  controller.remove_action(rider.customer);
  EXPECT_FALSE(controller.has_action(rider.customer));
  run_for(2.0f);
  EXPECT_EQ(ended, 1);
  // Nothing of the abandoned hold is undone: the customer stays frozen and goes on showing the
  // action, and whoever removed it has to free the customer.
  EXPECT_TRUE(rider.frozen());
  EXPECT_EQ(rider.animation->explicit_action, customer_action_lie);
}

// Satisfied, then goodbye, each started by the end of the one before: the
// clean-up after the first used to erase the second and leave the customer
// frozen for good.
TEST_F(CustomerActionControllerTest, AnActionStartedByAnEndKeepsItsEntryAndEndsInTurn) {
  start();
  Rider& rider = add_rider({100, 100});
  Rider& other = add_rider({300, 100});
  int goodbyes = 0;
  // The second action is started from inside the end of the first, while the update is still
  // working through its table. The entry it adds has the same customer as the one being cleared.
  controller.start_action_for(rider.customer, customer_action_satisfied_stand, 0.5f, [&] {
    controller.start_action_for(rider.customer, customer_action_goodbye_happy, 0.5f, [&goodbyes] { ++goodbyes; });
  });
  // Ends in the same frame as the first hold, so the clean-up has one entry to forget and one to
  // keep.
  controller.start_action_for(other.customer, customer_action_fake, 0.5f, {});
  run_for(0.55f);
  EXPECT_FALSE(controller.has_action(other.customer)) << "both ended in one frame, both forgotten";
  EXPECT_TRUE(controller.has_action(rider.customer));
  EXPECT_EQ(rider.animation->explicit_action, customer_action_goodbye_happy);
  // The goodbye began at about 0.5 s, so its own half second is over by 1.05 s.
  run_for(0.5f);
  EXPECT_EQ(goodbyes, 1);
  EXPECT_FALSE(rider.frozen());
  EXPECT_FALSE(controller.has_action(rider.customer));
  controller.update(0.1f);  // an empty table
}

TEST(SpecialActionOfItemTest, OnlyTheRidesAndThePlaygroundHaveASpecialAction) {
  EXPECT_EQ(special_action_of_item("rubber-ring"), customer_action_rubber_ring);
  EXPECT_EQ(special_action_of_item("wind-surfing"), customer_action_wind_surfing);
  EXPECT_EQ(special_action_of_item("aquapark"), customer_action_aquapark);
  EXPECT_EQ(special_action_of_item("playground"), customer_action_playground);
  // Minus one stands for no special action. The cream is among these although it can be started as
  // one; it has no ride or playground action of its own.
  for (const char* none : {"cream", "ice-cream", "trash", ""}) EXPECT_EQ(special_action_of_item(none), -1) << none;
}

// --- The playground and the cream -------------------------------------------

TEST_F(CustomerActionControllerTest, ThePlaygroundHoldsTheChildForTheVisitThenServesIt) {
  add_building(logic::building_playground, "sand-pit", {"playground"});
  start();
  Rider& rider = add_rider({400, 400});
  // The expected time comes from the building's own upgrade and not from a fixed number, so the
  // test follows the data. The check below it makes sure that there is a hold to measure.
  longest_hold = upgrade(logic::building_playground).building_visit_delay();
  ASSERT_GT(longest_hold, 0.0f);
  // Set so that the end can be told apart: restoring what was shown before would bring the
  // movement back, while the expected result is -1.
  rider.animation->explicit_action = customer_action_move;
  controller.start_special_action(rider.customer, "playground");
  EXPECT_EQ(cues.played, (std::vector<std::string>{"customer-special-actions/playground"}));
  EXPECT_EQ(rider.animation->explicit_action, customer_action_playground);
  EXPECT_TRUE(in_special_action(rider));
  EXPECT_TRUE(rider.frozen());
  // Stops 0.1 s short of the visit's length, where the child must not have been served yet.
  run_for(longest_hold - 0.1f);
  EXPECT_EQ(times_served(rider), 0);
  ASSERT_TRUE(run_until_served(rider, 1.0f));
  EXPECT_FALSE(rider.frozen());
  EXPECT_FALSE(in_special_action(rider));
  // The action reset before the hold comes back: derived again.
  EXPECT_EQ(rider.animation->explicit_action, -1);
}

TEST_F(CustomerActionControllerTest, TheCreamKeepsTheCustomerLyingThroughEveryOtherRequestThenServesIt) {
  add_building(logic::building_lounge, "towel-mat", {"cream", "umbrella-open"});
  start();
  Rider& rider = add_rider({400, 400});
  longest_hold = upgrade(logic::building_lounge).building_visit_delay();
  controller.start_special_action(rider.customer, "cream");
  EXPECT_TRUE(in_special_action(rider));
  EXPECT_FALSE(controller.is_interruptible(rider.customer));
  EXPECT_EQ(rider.animation->explicit_action, customer_action_lie);
  int dropped = 0;
  // Asking for an interruptible action does not help: what counts is whether the running one may
  // be interrupted, and the cream may not.
  controller.start_action(rider.customer, customer_action_fake, true, [&dropped] { ++dropped; });
  EXPECT_EQ(rider.animation->explicit_action, customer_action_lie);
  ASSERT_TRUE(run_until_served(rider, longest_hold + 0.5f));
  EXPECT_EQ(dropped, 0);
  // The customer goes on lying after the cream, where the playground leaves the action at -1 to be
  // derived again.
  EXPECT_EQ(rider.animation->explicit_action, customer_action_lie);
  EXPECT_FALSE(rider.frozen());
  EXPECT_TRUE(cues.played.empty());

  // Items without a special action start nothing.
  controller.start_special_action(rider.customer, "umbrella-open");
  // An item the tables do not know is treated like one without a special action: no entry, no hold
  // and no failure.
  controller.start_special_action(rider.customer, "no-such-item");
  EXPECT_FALSE(controller.has_action(rider.customer));
  EXPECT_FALSE(in_special_action(rider));
}

// --- Rides ------------------------------------------------------------------

class RideTest : public CustomerActionControllerTest {
 protected:
  // The rides run on the bay and not on the fixture's default beach.
  RideTest() : CustomerActionControllerTest(session_test::bay) {}

  // Has to be called before start(). The tests that need the tower's position add its common
  // property after the start.
  std::shared_ptr<logic::Building> add_slide_tower() {
    return add_building(logic::building_aquapark, "slide-tower", {"aquapark"});
  }

  static Point2<float> point(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
};

TEST_F(RideTest, TheAquaparkSlidesTheCustomerToItsFinishInOnePlayAndSetsItDownServed) {
  const auto tower = add_slide_tower();
  start();
  add_building_common_property(tower, session());
  const Point2<int> tower_place = building_common_property(*tower)->position();
  ASSERT_EQ(tower_place, (Point2<int>{900, 330}));
  const auto& ride_start = navigator.special_action_start_position("aquapark");
  // Forty units to the left of the ride's start, so that there is a short walk to watch before the
  // slide begins.
  Rider& rider = add_rider(point(ride_start.x - 40, ride_start.y));
  rider.animation->explicit_action = customer_action_satisfied_stand;

  controller.start_special_action(rider.customer, "aquapark");
  EXPECT_EQ(walks, (std::vector<std::string>{std::to_string(ride_start.x) + ";" + std::to_string(ride_start.y)}));
  EXPECT_EQ(rider.animation->explicit_action, -1) << "walks to the ride showing its walk";
  EXPECT_TRUE(in_special_action(rider));
  // Walking to the start: no entry yet.
  for (int i = 0; i < 200 && rider.animation->explicit_action != customer_action_aquapark; ++i) {
    // During the walk the customer already counts as being in a special action, but the controller
    // has no entry for it; the entry comes with the arrival.
    EXPECT_FALSE(controller.has_action(rider.customer));
    frame();
  }
  // Guards against a loop that merely ran out of frames, which would make all the checks on the
  // slide meaningless.
  ASSERT_EQ(rider.animation->explicit_action, customer_action_aquapark);
  EXPECT_TRUE(controller.runs_special_action(rider.customer));
  EXPECT_EQ(cues.played, (std::vector<std::string>{"customer-special-actions/aquapark"}));
  EXPECT_EQ(rider.renderer->layer(), BasicRenderer::overlay_layer);
  const Point2<float> slide_from = rider.position();
  // The tower at (900, 330) plus the offset (-70, 95) gives a finish at (830, 425).
  const Point2<float> finish = point(tower_place.x - 70, tower_place.y + 95);
  const float distance = std::hypot(finish.x - slide_from.x, finish.y - slide_from.y);
  // The speed is derived from the way: the distance to the finish divided by the length of one
  // play, here 1 s, so that the picture and the movement end together.
  EXPECT_NEAR(rider.property().speed(), distance / 1.0f, 0.01f) << "one play of the slide";

  ASSERT_TRUE(run_until_served(rider, 5.0f));
  EXPECT_EQ(times_served(rider), 1);
  // The customer does not stay at the finish but is moved on to (900 - 110, 330 + 130) = (790,
  // 460).
  EXPECT_EQ(rider.position(), point(tower_place.x - 110, tower_place.y + 130)) << "set down past the finish";
  EXPECT_TRUE(rider.walk().targets_empty());
  EXPECT_FALSE(rider.walk().is_moving());
  EXPECT_FLOAT_EQ(rider.property().speed(), 100.0f);
  EXPECT_EQ(rider.renderer->layer(), BasicRenderer::scene_layer);
  EXPECT_EQ(rider.animation->explicit_action, -1);
  EXPECT_FALSE(in_special_action(rider));
  EXPECT_FALSE(controller.has_action(rider.customer));
  // Half a second more, to show that the arrival does not serve the customer a second time.
  run_for(0.5f);
  EXPECT_EQ(times_served(rider), 1);
}

// A play time of 0, or a customer already at the finish, once gave the slide
// an infinite or undefined speed.
TEST_F(RideTest, ASlideWithoutPlayTimeOrDistanceStillEndsAtTheSetDownPoint) {
  const auto tower = add_slide_tower();
  start();
  add_building_common_property(tower, session());
  Rider& timeless = add_rider(point(860, 400));
  // Covers all directions from -1 to 7, so the play time is 0 whichever way the customer faces
  // when the slide starts.
  for (int d = -1; d < 8; ++d) timeless.animation->play_times[{customer_action_aquapark, d}] = 0.0f;
  controller.start_special_action(timeless.customer, "aquapark");
  ASSERT_TRUE(run_until_served(timeless, 10.0f));
  EXPECT_EQ(timeless.position(), point(790, 460));

  // Stands exactly on the finish at (830, 425), so the distance is 0 while the play time is a
  // normal one.
  Rider& there = add_rider(point(830, 425));
  there.animation->explicit_action = customer_action_aquapark;
  // Built without the action controller, which would first walk the customer to the ride's start
  // and so away from the finish.
  AquaparkCustomerSpecialActionController slide(there.customer, *tower, beach_id);
  int finishes = 0;
  slide.set_finish_callback([&finishes](const std::weak_ptr<logic::Subject>&) { ++finishes; });
  slide.start();
  const float speed = there.property().speed();
  // Zero would be as bad as infinity here: a customer without speed might never arrive, and the
  // finish would never be called.
  EXPECT_TRUE(std::isfinite(speed) && speed > 0.0f) << speed;
  run_for(0.5f);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(there.position(), point(790, 460));
}

TEST_F(RideTest, ASurfRideGoesFromItsStartToItsFinishWithItsExtraPicturesAndServes) {
  add_building(logic::building_rolling, "board-rack", {"surfing", "ski"});
  start();
  Rider& rider = add_rider(point(740, 200));
  controller.start_special_action(rider.customer, "surfing");
  float closest_to_start = 1e9f;
  for (int i = 0; i < 600 && times_served(rider) == 0; ++i) {
    frame();
    // Skips the walk to the start, so that the layer and the closest distance are taken during the
    // ride alone.
    if (!controller.runs_special_action(rider.customer)) continue;
    EXPECT_EQ(rider.renderer->layer(), BasicRenderer::overlay_layer);
    // The start is written as (700, 200), but walks end at the centre of a cell, which here is
    // (705, 205). The finish at 600 becomes 605 in the same way.
    closest_to_start = std::min(closest_to_start, std::hypot(rider.position().x - 705, rider.position().y - 205));
  }
  ASSERT_EQ(times_served(rider), 1);
  // Through the ride's start position, then on to its finish.
  EXPECT_LT(closest_to_start, 5.0f);
  EXPECT_NEAR(rider.position().x, 605.0f, 6.0f);
  EXPECT_NEAR(rider.position().y, 205.0f, 6.0f);
  EXPECT_EQ(rider.renderer->layer(), BasicRenderer::scene_layer);
  EXPECT_FLOAT_EQ(rider.property().speed(), 100.0f);
  EXPECT_EQ(cues.played, (std::vector<std::string>{"customer-special-actions/surfing"}));
}

TEST_F(RideTest, TheExtraPicturesAreThoseNumberedWithoutGapAndAllLeaveWithTheArrival) {
  start();
  Rider& rider = add_rider(point(650, 200));
  rider.animation->explicit_action = customer_action_surfing;
  // Run directly with a speed of 400, well above the customer's own 100, so that both the change
  // and its return can be seen.
  auto ride = std::make_shared<ComplexCustomerSpecialActionController>(rider.customer, "lantern-bay", 400.0f);
  int finishes = 0;
  ride->set_finish_callback([&](const std::weak_ptr<logic::Subject>& subject) {
    EXPECT_EQ(subject.lock(), rider.customer);
    ++finishes;
  });
  ride->start();
  // Weak pointers, so that the test does not hold the pictures itself. They expire only when the
  // ride and the renderer have both let go.
  std::vector<std::weak_ptr<SpriteRendererLink>> shown(ride->additional_sprites().begin(),
                                                       ride->additional_sprites().end());
  // Numbers 1 and 2 give one picture each, although number 1 lists two paths. Counting stops at
  // the missing 3, so 4 is never reached.
  EXPECT_EQ(shown.size(), 2u) << "sprite 4 follows a gap";
  EXPECT_FLOAT_EQ(rider.property().speed(), 400.0f);
  for (int i = 0; i < 300 && finishes == 0; ++i) frame();
  ASSERT_EQ(finishes, 1);
  EXPECT_TRUE(ride->additional_sprites().empty());
  for (const auto& link : shown) EXPECT_TRUE(link.expired()) << "the renderer let go of it";
  EXPECT_FLOAT_EQ(rider.property().speed(), 100.0f);
}

// A hold still running when the customer reaches the ride's start used to
// be overwritten without its end: its callback never ran, and a customer it
// still held stayed frozen at the start.
TEST_F(RideTest, AHoldRunningAtTheRidesStartEndsBeforeTheRide) {
  add_building(logic::building_bathing, "float-shack", {"matrass"});
  start();
  Rider& rider = add_rider(point(180, 220));
  controller.start_special_action(rider.customer, "matrass");
  // Fifty seconds in every direction, far longer than the walk, so the hold cannot run out by
  // itself before the ride begins.
  for (int d = -1; d < 8; ++d) rider.animation->play_times[{customer_action_satisfied_stand, d}] = 50.0f;
  int hold_ended = 0;
  // Not interruptible, so an ordinary new action would be dropped. The start of the ride must end
  // it all the same.
  controller.start_action(rider.customer, customer_action_satisfied_stand, false, [&hold_ended] { ++hold_ended; });
  // Let the walk go on under the hold, as when the desktop frees a customer.
  rider.property().unfreeze();
  for (int i = 0; i < 200 && !controller.runs_special_action(rider.customer); ++i) frame();
  EXPECT_EQ(hold_ended, 1);
  EXPECT_EQ(rider.animation->explicit_action, customer_action_matrass) << "the hold's end came first";
  ASSERT_TRUE(run_until_served(rider, 10.0f));
  // Still one after the whole ride: the hold's entry was replaced, and its end is not run again
  // later.
  EXPECT_EQ(hold_ended, 1);
  EXPECT_FALSE(rider.frozen());
  EXPECT_NEAR(rider.position().x, 265.0f, 6.0f);
}

// A ride given up early (a scare removes it, a new action replaces it)
// frees its controller while the walk still holds its arrival: that arrival
// must do nothing, and the customer gets its speed, layer and look back.
TEST_F(RideTest, ARideGivenUpEarlyGivesEverythingBackAndNeverServes) {
  add_building(logic::building_rolling, "board-rack", {"surfing"});
  start();
  for (const bool by_removal : {true, false}) {
    // A new customer for each way of giving up, so neither pass can inherit speed, layer or
    // position from the other.
    Rider& rider = add_rider(point(700, 200));
    controller.start_special_action(rider.customer, "surfing");
    for (int i = 0; i < 100 && !controller.runs_special_action(rider.customer); ++i) frame();
    ASSERT_TRUE(controller.runs_special_action(rider.customer));
    // One frame of riding, so the changes to speed and layer have been made and there is something
    // to give back.
    frame();
    if (by_removal) {
      controller.remove_action(rider.customer);
    } else {
      controller.start_action(rider.customer, customer_action_fake, {});
    }
    EXPECT_FALSE(controller.runs_special_action(rider.customer));
    EXPECT_EQ(rider.renderer->layer(), BasicRenderer::scene_layer);
    EXPECT_FLOAT_EQ(rider.property().speed(), 100.0f);
    // The finish is 100 units away and the customer moves at 100 a second again, so an arrival
    // left in the walk would fall well within the 3 s.
    run_for(3.0f);
    EXPECT_EQ(times_served(rider), 0) << by_removal;
  }
}

// No ride speed in the building's upgrade (bad data) once left the
// customer standing at the start for good.
TEST_F(RideTest, ARideWithoutSpeedMovesAtTheCustomersOwnAndEnds) {
  start();
  Rider& rider = add_rider(point(180, 220));
  rider.animation->explicit_action = customer_action_matrass;
  // Zero stands for a missing speed. The ride then leaves the customer at 100, and the 80 units
  // from 180 to 260 take about 0.8 s of the 2 s allowed.
  ComplexCustomerSpecialActionController ride(rider.customer, "lantern-bay", 0.0f);
  int finishes = 0;
  ride.set_finish_callback([&finishes](const std::weak_ptr<logic::Subject>&) { ++finishes; });
  ride.start();
  EXPECT_FLOAT_EQ(rider.property().speed(), 100.0f);
  run_for(2.0f);
  EXPECT_EQ(finishes, 1);
}

}  // namespace
}  // namespace corva::tidewell::gui
