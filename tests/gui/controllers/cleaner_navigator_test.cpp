// The cleaners' navigators over a real game on an open beach: the robot's
// queue, its trips to the recycle bin and home, the woman's clicked trash and
// her way back, and the seller's short "trash" action. The desktop's part
// (taking the trash off the beach, giving the cleaner a copy, emptying it at
// the bin) is played by the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PerkModifiers.hpp"
#include "gui/characters/CleaningRobotAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"
#include "gui/controllers/CleaningSellerNavigatorProperty.hpp"
#include "gui/controllers/CleaningWomanNavigatorProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SellerActionsPlayer.hpp"
#include "gui/controllers/ride_level.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Item.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {
namespace {

using math::Point2;
using subject_test::RecordingAnimationController;

// The base speeds the cleaners start from. The tests pass the same 300 and 240 through the
// session's perk modifiers to get the speed they expect, so a change here has to be made in those
// expectations too.
const std::string cleaner_skin = "<game><cleaner><woman speed=\"300\"/><robot speed=\"240\"/></cleaner></game>";
const Point2<int> bin_point{500, 600};
// The sample beach's parking positions.
const Point2<int> robot_parking{980, 700};
const Point2<int> woman_parking{24, 480};

// Rounds to the nearest whole number, so a target of (200.6, 100.9) reads "201;101". Walk targets
// can then be compared as exact text, with no float tolerance.
std::string point_text(const Point2<float>& point) {
  return std::to_string(std::lround(point.x)) + ";" + std::to_string(std::lround(point.y));
}

// Gives whole points the same "x;y" form, so the bin and parking constants can stand beside
// recorded walks in one expected list.
std::string point_text(const Point2<int>& point) { return std::to_string(point.x) + ";" + std::to_string(point.y); }

// The order of the bases matters: RideLevel is built from session(), which belongs to
// LevelAssemblyTest, so that base has to be complete first.
class CleanerNavigatorTest : public desktop_test::LevelAssemblyTest, public ride_test::RideLevel {
 protected:
  CleanerNavigatorTest()
      : LevelAssemblyTest({}, cleaner_skin), RideLevel(session(), session_test::cove, ride_test::open_beach()) {
    // Started here, before any test body runs, so tests add cleaners and litter to a level that is
    // already running.
    start();
  }

  // A cleaner in the game with the views the desktop gives it: a walk over
  // the grid and a recording animation.
  template <class T>
  std::shared_ptr<T> add_cleaner(int capacity) {
    auto cleaner = std::make_shared<T>();
    cleaner->set_capacity(capacity);
    game.add_object(cleaner);
    const auto common = add_subject_common_property(cleaner);
    // The move service below looks this controller up on the subject and calls it at once, so a
    // cleaner needs it before its navigator orders the first walk.
    common->set_trajectory_controller(std::make_shared<SubjectTrajectoryWaveController>(cleaner, grid.get()));
    // The member follows the cleaner added last. In a test with two cleaners it records the second
    // one, and the first cleaner's recorder is no longer reachable through the fixture.
    animation = std::make_shared<RecordingAnimationController>(cleaner);
    common->set_animation_controller(animation);
    return cleaner;
  }

  // Each call builds a new struct, but its functions capture the fixture. Walks ordered through
  // any of them end up in the same list, also when a test calls the service itself.
  CleanerNavigatorServices services() {
    CleanerNavigatorServices services;
    services.move_subject = [this](const std::shared_ptr<logic::Subject>& subject, const Point2<float>& point,
                                   CleanerNavigatorServices::Arrival on_arrival) {
      // Recorded when the walk is ordered, not when it ends, so the list shows what was asked for
      // even if the cleaner never gets there.
      walks.push_back(point_text(point));
      subject_trajectory_controller(*subject)->move_to(
          {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))}, std::move(on_arrival));
    };
    services.recycle_bin_position = [] { return bin_point; };
    services.positions_navigator = &navigator;
    services.perk_modifiers = &session().perk_modifiers();
    return services;
  }

  // The desktop's handlers: the trash leaves the beach when taken, the
  // cleaner carries a copy once cleaned (when it has room), and empties its
  // hands at the bin.
  void connect(CleanerNavigatorPropertyBase& navigator_property, const std::shared_ptr<logic::Cleaner>& cleaner) {
    // The begin callback removes the piece from the beach, which is normally its last owner
    // outside the navigator. From then on the item lives only if the cleaning itself holds it, and
    // the tests rely on that to tell "end a" from "end expired".
    navigator_property.set_begin_clean_callback([this](const std::weak_ptr<logic::Item>& trash) {
      events.push_back("begin " + name_of(trash));
      // An expired pointer locks to null, which matches no entry because litter() stores real
      // items only. The event is still recorded and the beach stays as it was.
      beach.erase(std::remove(beach.begin(), beach.end(), trash.lock()), beach.end());
    });
    navigator_property.set_end_clean_callback(
        [this](const std::weak_ptr<logic::Cleaner>& who, const std::weak_ptr<logic::Item>& trash) {
          events.push_back("end " + name_of(trash));
          const auto carrier = who.lock();
          // Both ends must still be alive. For a piece already gone the event is recorded above
          // but nothing is copied, so the cleaner's hands stay as they were.
          if (const auto cleaned = trash.lock(); cleaned && carrier) game.copy_item_to(cleaned, *carrier);
        });
    navigator_property.set_recycle_bin_callback([this, cleaner](const std::weak_ptr<logic::Cleaner>& who) {
      events.push_back("bin");
      EXPECT_EQ(who.lock(), cleaner);
      // Removes from a copy of the list, because taking items out of the container while iterating
      // over it would disturb the iteration. The copied pointers also keep each item alive until
      // its removal is done.
      std::vector<std::shared_ptr<logic::Item>> carried(cleaner->items().begin(), cleaner->items().end());
      for (const auto& item : carried) cleaner->items().remove(item);
    });
  }

  // Turns a dead pointer into the word "expired", so an event shows both which piece was reported
  // and whether it still existed at that moment.
  static std::string name_of(const std::weak_ptr<logic::Item>& trash) {
    const auto alive = trash.lock();
    return alive ? alive->id() : "expired";
  }

  // A piece of litter lying on the beach (the fixture's pictures are 2 x 2).
  std::shared_ptr<logic::Item> litter(const std::string& id, float x, float y, bool with_picture = true) {
    // The picture decides where a cleaner walks. A piece at (200, 100) with its 2 x 2 picture has
    // its middle at (201, 101), which is why the expected walks lie one unit beyond the litter's
    // own position.
    auto trash = std::make_shared<logic::Item>("trash");
    trash->set_id(id);
    trash->set_position(x, y);
    if (with_picture) add_item_visual_property(trash, "trash");
    // The beach shares ownership, so a test may pass the result straight to a navigator and drop
    // it; the piece lives on until the begin callback or the test clears it.
    beach.push_back(trash);
    return trash;
  }

  // Frames with the desktop's seller action player, which holds the seller
  // while he cleans.
  void run_seller_for(float seconds) {
    // Steps the level first and the action player second in every frame. It dereferences
    // seller_actions, so it must not be called once a test has reset that pointer.
    for (float t = 0; t < seconds; t += ride_test::frame_time) {
      frame();
      seller_actions->update(ride_test::frame_time);
    }
  }

  // Checks the condition before each frame, so one that already holds costs no game time. The
  // limit is in game seconds, not in real ones.
  void run_until(const std::function<bool()>& done, float limit = 30.0f) {
    for (float t = 0; t < limit && !done(); t += ride_test::frame_time) frame();
    // A fatal assertion in a helper leaves only the helper. The test that called it carries on,
    // and its own expectations then fail as well.
    ASSERT_TRUE(done()) << "not reached in " << limit << " s";
  }

  // Standing still in the cell of the point (walks end at cell centres).
  static bool at(const logic::Subject& subject, const Point2<int>& point) {
    // Being near is not enough: a cleaner that is just passing, or has just been sent off again,
    // still has targets and does not count as standing there.
    return subject_trajectory_controller(subject)->targets_empty() && near(subject, point);
  }

  // The tolerance applies to each axis on its own, giving a square rather than a circle. Around
  // the robot's parking at x = 980, anything from 973 to 987 passes.
  static bool near(const logic::Subject& subject, const Point2<int>& point) {
    return std::abs(subject.position().x - static_cast<float>(point.x)) <= 7.0f &&
           std::abs(subject.position().y - static_cast<float>(point.y)) <= 7.0f;
  }

  std::shared_ptr<RecordingAnimationController> animation;
  // Stands in for the beach's list of trash and owns the pieces. A piece missing from it has been
  // taken by a begin callback or cleared by the test.
  std::vector<std::shared_ptr<logic::Item>> beach;
  // Held by pointer and not by value, so that a test can destroy the player while the seller and
  // his navigator are still there.
  std::shared_ptr<SellerActionsPlayer> seller_actions = std::make_shared<SellerActionsPlayer>(game);
  // Destinations as "x;y" text in the order they were requested, for every subject moved through
  // services().
  std::vector<std::string> walks;
  // The callbacks in the order they ran, as "begin id", "end id" and "bin", shared by all
  // navigators connected in the test.
  std::vector<std::string> events;
};

// --- The robot ---------------------------------------------------------------

TEST_F(CleanerNavigatorTest, TheRobotStartsParkedAtItsSpeedAndIsFoundUnderTheCommonKey) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  // The lookup gives null until a navigator has been added, so the equality below shows that
  // adding it is what makes it findable.
  EXPECT_EQ(cleaner_navigator_property(*robot), nullptr);
  const auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
  EXPECT_EQ(cleaner_navigator_property(*robot), navigator_property);
  EXPECT_TRUE(navigator_property->is_idle());
  // No frame has run since the robot was added, so it was placed at its parking rather than
  // walking there.
  EXPECT_TRUE(at(*robot, robot_parking));
  EXPECT_FLOAT_EQ(subject_common_property(*robot)->speed(), session().perk_modifiers().cleaner_robot_speed(240.0f));
}

// Three pieces appear while the robot is parked; it leaves at the first and
// cleans them in the order they appeared. It carries up to its capacity
// between two visits to the bin (-1: no limit, so one visit at the end) and
// goes home once nothing is left.
TEST_F(CleanerNavigatorTest, TheRobotCleansInOrderAndEmptiesItselfWhenFullOrDone) {
  struct Case {
    int capacity;
    std::vector<std::string> walks;
  };
  const std::string a = "201;101", b = "301;201", c = "401;301", bin = point_text(bin_point),
                    home = point_text(robot_parking);
  // With capacity 2, a and b fill the hands and force a visit to the bin; c is then the last
  // piece, so a second visit follows before the way home. Capacity 3 gives the same walks as no
  // limit, because being full and being done coincide after c.
  const Case cases[] = {
      {-1, {a, b, c, bin, home}},
      {3, {a, b, c, bin, home}},
      {2, {a, b, bin, c, bin, home}},
      {1, {a, bin, b, bin, c, bin, home}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("capacity " + std::to_string(test.capacity));
    // All cases run in one fixture, so the recordings of the previous capacity have to go before
    // the next robot starts.
    walks.clear();
    events.clear();
    const auto robot = add_cleaner<logic::CleaningRobot>(test.capacity);
    const auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
    connect(*navigator_property, robot);
    navigator_property->on_trash_appeared(litter("a", 200, 100));
    EXPECT_FALSE(navigator_property->is_idle()) << "leaves at the first piece";
    navigator_property->on_trash_appeared(litter("b", 300, 200));
    navigator_property->on_trash_appeared(litter("c", 400, 300));
    EXPECT_EQ(walks, std::vector<std::string>{a}) << "the others wait in the queue";
    // Twice the usual limit, since capacity 1 means seven walks in a row, three of them to the
    // bin.
    run_until([&] { return navigator_property->is_idle(); }, 60.0f);
    EXPECT_EQ(walks, test.walks);
    EXPECT_TRUE(at(*robot, robot_parking));
    EXPECT_TRUE(navigator_property->queue().empty());
    EXPECT_TRUE(robot->items().empty());
    EXPECT_EQ(events.front(), "begin a");
    EXPECT_EQ(events.back(), "bin");
    EXPECT_EQ(animation->explicit_action, -1) << "the movement shows again";
    // Takes the finished robot out, so that the next case does not run with two of them in the
    // game.
    game.remove_object(robot);
  }
}

TEST_F(CleanerNavigatorTest, TheRobotPlaysItsCleaningUninterruptedWithItsCue) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  const auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
  connect(*navigator_property, robot);
  navigator_property->on_trash_appeared(litter("a", 200, 100));
  // Stops in the frame in which the robot reaches the piece, while the cleaning has begun but not
  // ended, so the checks below see it in progress.
  run_until([&] { return !events.empty(); });
  EXPECT_EQ(events, std::vector<std::string>{"begin a"});
  EXPECT_EQ(animation->explicit_action, cleaning_robot_action_clean);
  EXPECT_FALSE(navigator_property->action_controller().is_interruptible(robot));
  EXPECT_EQ(cues.played.back(), "cleaner-robot-reached-trash");
  EXPECT_TRUE(beach.empty()) << "the desktop took it off the beach";
  // Long enough for the cleaning to finish. By then the beach no longer owns the piece, so without
  // an owner in the queue the event would read "end expired".
  run_for(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin a", "end a"})) << "the queue kept the trash for its end";
}

TEST_F(CleanerNavigatorTest, TrashAppearingOnTheWayHomeIsCleanedOnceParked) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  const auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
  connect(*navigator_property, robot);
  navigator_property->on_trash_appeared(litter("a", 600, 650));
  // Three events mean begin, end and bin: the robot has emptied itself and its next walk leads
  // home.
  run_until([&] { return events.size() == 3; });
  ASSERT_EQ(events.back(), "bin");
  // One frame lets the robot get under way, and the assertion after it makes sure the new piece
  // really appears during the walk home.
  frame();
  ASSERT_FALSE(at(*robot, robot_parking)) << "still on its way home";
  navigator_property->on_trash_appeared(litter("b", 100, 100));
  EXPECT_EQ(walks.size(), 3u) << "it does not turn before it is home";
  run_until([&] { return walks.size() == 4; });
  // Uses near and not at: the walk to b has just been ordered, so the robot already has a target
  // again although it is still at its parking.
  EXPECT_TRUE(near(*robot, robot_parking)) << "turned at its parking";
  EXPECT_EQ(walks.back(), "101;101");
  run_until([&] { return navigator_property->is_idle(); }, 60.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin a", "end a", "bin", "begin b", "end b", "bin"}));
}

// The desktop gives trash its picture before reporting it; a piece without
// one is walked to where it lies rather than failing.
TEST_F(CleanerNavigatorTest, TrashWithoutAPictureIsWalkedToItsPosition) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  const auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
  navigator_property->on_trash_appeared(litter("bare", 200, 100, false));
  // Without a picture there is no middle to aim for, so the walk goes to (200, 100) itself and not
  // to the (201, 101) seen in the other tests.
  EXPECT_EQ(walks, std::vector<std::string>{"200;100"});
}

// --- Who takes which orders ----------------------------------------------------

TEST_F(CleanerNavigatorTest, TheRobotTakesNoOrdersAndTheOthersDoNotSeekTrash) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  const auto robot_navigator = add_cleaning_robot_navigator_property(robot, services());
  connect(*robot_navigator, robot);
  // An order by click is for the other cleaners. The robot ignores it completely: no event, no
  // walk, and it still counts as idle.
  robot_navigator->clean_trash(litter("clicked", 200, 100));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(walks.empty());
  EXPECT_TRUE(robot_navigator->is_idle());

  const auto woman = add_cleaner<logic::CleaningWoman>(2);
  const auto woman_navigator = add_cleaning_woman_navigator_property(woman, services());
  connect(*woman_navigator, woman);
  woman_navigator->on_trash_appeared(litter("new", 300, 100));
  const auto seller = game.seller();
  const auto seller_navigator = add_cleaning_seller_navigator_property(seller, seller_actions);
  connect(*seller_navigator, seller);
  seller_navigator->on_trash_appeared(litter("newer", 400, 100));
  // All three navigators write to the same event list, so the one empty check below covers them
  // together. The walks cover only the robot and the woman, as the seller's navigator is given no
  // move service.
  run_for(0.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(walks.empty());
  EXPECT_TRUE(at(*woman, woman_parking));
}

// --- The woman -------------------------------------------------------------------

TEST_F(CleanerNavigatorTest, TheWomanCleansCarriesToTheBinAndGoesHome) {
  const auto woman = add_cleaner<logic::CleaningWoman>(2);
  const auto navigator_property = add_cleaning_woman_navigator_property(woman, services());
  connect(*navigator_property, woman);
  EXPECT_TRUE(at(*woman, woman_parking));
  EXPECT_FLOAT_EQ(subject_common_property(*woman)->speed(), session().perk_modifiers().cleaner_woman_speed(300.0f));

  // The navigator does not walk her to the trash. The cleaning starts inside this call, as the
  // begin event shows before any frame has run, and the walks listed further down hold only the
  // bin and home.
  navigator_property->clean_trash(litter("a", 30, 480));
  EXPECT_EQ(events, std::vector<std::string>{"begin a"});
  EXPECT_EQ(animation->explicit_action, cleaning_woman_action_clean);
  EXPECT_TRUE(navigator_property->action_controller().is_interruptible(woman));
  EXPECT_EQ(cues.played.back(), "cleaner-reached-trash");
  run_for(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin a", "end a"}));
  // One piece of a possible two: unlike the robot, she goes to the bin after a cleaning without
  // waiting for full hands.
  EXPECT_EQ(woman->items().size(), 1u);
  // The count of two makes sure the walk home has been ordered, so her standing at the parking is
  // a return and not her starting place.
  run_until([&] { return at(*woman, woman_parking) && walks.size() == 2; });
  EXPECT_EQ(walks, (std::vector<std::string>{point_text(bin_point), point_text(woman_parking)}));
  EXPECT_EQ(events.back(), "bin");
  EXPECT_TRUE(woman->items().empty());
  EXPECT_EQ(animation->explicit_action, -1);
  EXPECT_EQ(animation->resets, 2) << "after the cleaning and on arrival at her parking";
}

TEST_F(CleanerNavigatorTest, AWomanSentOnOnHerWayToTheBinDoesNotGoHome) {
  const auto woman = add_cleaner<logic::CleaningWoman>(2);
  const auto navigator_property = add_cleaning_woman_navigator_property(woman, services());
  connect(*navigator_property, woman);
  navigator_property->clean_trash(litter("a", 30, 480));
  run_for(1.1f);
  ASSERT_EQ(walks, std::vector<std::string>{point_text(bin_point)});
  // The player clicks other trash: the desktop walks her there after the bin.
  const Point2<float> next{700, 300};
  // Goes around the navigator, as a desktop click would, and through a second services struct that
  // still records into the same list. The navigator has to notice on its own that she has
  // somewhere else to go.
  services().move_subject(woman, next, [] {});
  run_until([&] { return at(*woman, {700, 300}); });
  // The bin is still visited on the way: the new target came after it and did not replace it.
  EXPECT_EQ(events.back(), "bin");
  EXPECT_EQ(walks, (std::vector<std::string>{point_text(bin_point), "700;300"})) << "no walk home";
}

// The cleaning keeps its trash until it ends, so the end still finds it
// after the desktop has let it go; trash already gone is reported gone.
TEST_F(CleanerNavigatorTest, TheEndOfACleaningGetsItsTrashOrAnExpiredPointer) {
  const auto woman = add_cleaner<logic::CleaningWoman>(2);
  const auto navigator_property = add_cleaning_woman_navigator_property(woman, services());
  connect(*navigator_property, woman);
  std::weak_ptr<logic::Item> gone;
  {
    auto trash = litter("gone", 30, 480);
    gone = trash;
    // Drops the beach's reference, leaving the local pointer as the last one in the test. When the
    // block ends the piece is gone and only the weak pointer remains.
    beach.clear();
  }
  navigator_property->clean_trash(gone);
  run_for(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin expired", "end expired"}));

  // Lets the first round finish completely, so nothing left over from it can be recorded after the
  // events are cleared.
  run_until([&] { return at(*woman, woman_parking); });
  events.clear();
  // Only a weak pointer is kept here, so the test does not keep the piece alive by accident and
  // the check for expiry means something.
  std::weak_ptr<logic::Item> kept = litter("kept", 30, 480);
  navigator_property->clean_trash(kept);
  EXPECT_TRUE(beach.empty());
  EXPECT_FALSE(kept.expired()) << "held by the cleaning";
  run_for(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin kept", "end kept"}));
}

TEST_F(CleanerNavigatorTest, ANavigatorGoneWithWalksUnderWayHearsNoMore) {
  const auto robot = add_cleaner<logic::CleaningRobot>(-1);
  auto navigator_property = add_cleaning_robot_navigator_property(robot, services());
  connect(*navigator_property, robot);
  navigator_property->on_trash_appeared(litter("a", 200, 100));
  // The property sits under the base type's name, the key shared by all cleaners' navigators.
  // Removing it there drops the robot's reference, and the reset after it drops the test's own;
  // both are needed to destroy the navigator.
  robot->remove_property(corva::type_name<CleanerNavigatorPropertyBase>());
  navigator_property.reset();
  run_for(5.0f);
  EXPECT_TRUE(events.empty());
  // The trajectory controller belongs to the robot, so the walk outlives the navigator and ends at
  // the piece. Its arrival then finds nobody to start a cleaning.
  EXPECT_TRUE(at(*robot, {201, 101})) << "the walk itself ends";
}

// --- The seller ------------------------------------------------------------------

TEST_F(CleanerNavigatorTest, TheSellerCleansWhereHeStandsForOneSecondHeldMeanwhile) {
  const auto seller = game.seller();
  const auto seller_animation = std::make_shared<RecordingAnimationController>(seller);
  add_subject_common_property(seller)->set_animation_controller(seller_animation);
  const auto navigator_property = add_cleaning_seller_navigator_property(seller, seller_actions);
  connect(*navigator_property, seller);
  navigator_property->clean_trash(litter("a", 30, 480));
  EXPECT_EQ(events, std::vector<std::string>{"begin a"});
  EXPECT_TRUE(seller->is_held());
  EXPECT_EQ(seller_animation->explicit_action, seller_action_trash);
  EXPECT_EQ(cues.played.back(), "cleaner-reached-trash");
  // The two runs bracket the one second: after 0.9 s only the begin has been seen, and after 1.1 s
  // the end has come too.
  run_seller_for(0.9f);
  EXPECT_EQ(events.size(), 1u);
  run_seller_for(0.2f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin a", "end a"}));
  EXPECT_FALSE(seller->is_held());
  EXPECT_EQ(seller_animation->explicit_action, -1);
  EXPECT_TRUE(walks.empty()) << "he walks nowhere by himself";
}

// A busy seller used to take the trash off the beach and then drop the
// action: the trash was lost and its lounge never opened again. Now he
// leaves it lying until he is free.
TEST_F(CleanerNavigatorTest, ABusySellerLeavesTheTrashLying) {
  const auto seller = game.seller();
  const auto navigator_property = add_cleaning_seller_navigator_property(seller, seller_actions);
  connect(*navigator_property, seller);
  // Held by something other than a cleaning, so the refusal depends on the seller being busy and
  // not on who keeps him busy.
  seller->set_held(true);
  const auto first = litter("first", 30, 480);
  navigator_property->clean_trash(first);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(beach.size(), 1u) << "still on the beach";
  seller->set_held(false);

  navigator_property->clean_trash(first);
  const auto second = litter("second", 60, 480);
  // Clicked while the first cleaning runs. It is refused and not queued, so it needs the new click
  // further down after the seller is free.
  navigator_property->clean_trash(second);
  run_seller_for(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin first", "end first"}));
  EXPECT_EQ(beach, std::vector<std::shared_ptr<logic::Item>>{second});
  navigator_property->clean_trash(second);
  run_seller_for(1.1f);
  EXPECT_EQ(events.back(), "end second");
}

// The level's action player goes before its seller: a late click cleans
// nothing, and the trash stays where it lies.
TEST_F(CleanerNavigatorTest, WithoutTheActionPlayerTheSellerLeavesTheTrashLying) {
  const auto seller = game.seller();
  const auto navigator_property = add_cleaning_seller_navigator_property(seller, seller_actions);
  connect(*navigator_property, seller);
  // Destroys the player while the navigator lives on. The order after it must be refused before
  // the begin callback, or the trash would leave the beach with nothing to finish the cleaning.
  seller_actions.reset();
  navigator_property->clean_trash(litter("late", 30, 480));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(beach.size(), 1u);
  EXPECT_FALSE(seller->is_held());
}

}  // namespace
}  // namespace corva::tidewell::gui
