// The tutorial's balloons on the packed game's skin: the fall on its spring,
// the restricted mouse, the trails, the balloon that follows an object, and
// the viewer controller that shows, closes and drops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TutorialPlayer.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controls/TutorialBalloon.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialTrackingViewerControl.hpp"
#include "gui/controls/TutorialViewerControl.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "logic/Customer.hpp"
#include "screens/tutorial_fixture.hpp"

namespace {

namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;
using corva::tidewell::gui::TutorialBalloon;
using corva::tidewell::gui::TutorialSubjects;
using corva::tidewell::gui::TutorialTrackingViewerControl;
using corva::tidewell::gui::TutorialViewerControl;
using corva::tidewell::gui::TutorialViewerController;
using Point = corva::math::Point2<int>;
using Box = corva::math::Rectangle2<int>;

const std::string tutorial = "root/tutorial";

// Drives a control through a flight: updates of the step until done.
template <class Control, class Done>
bool FliesUntil(Control& control, Done done, float step = 0.02f, float limit = 30.0f) {
  for (float t = 0; t < limit && !done(); t += step) control.update(step);
  return done();
}

Point BalloonAt(const TutorialBalloon& balloon) { return balloon.balloon()->position(); }

Box BalloonBox(const TutorialBalloon& balloon) { return {BalloonAt(balloon), balloon.balloon()->dimensions()}; }

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A level below a panel 96 pixels high, with things to click there.
std::shared_ptr<TutorialSubjects> Level(std::vector<Box> targets, std::optional<Box> object_box = std::nullopt) {
  auto level = std::make_shared<TutorialSubjects>();
  if (object_box) level->box = [object_box](const corva::tidewell::logic::Obj&) { return object_box; };
  level->room = Box{0, 96, 1024, 768};
  level->targets = [targets] { return targets; };
  return level;
}

class TutorialViewerTest : public screens_test::TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    StartGame();
  }

  // Over the whole screen, as the controller lays it.
  template <class Control, class... Args>
  std::shared_ptr<Control> Shown(const std::string& action, Args&&... args) {
    auto control = std::make_shared<Control>(std::forward<Args>(args)...);
    control->set_dimensions({1024, 768});
    control->show(action);
    return control;
  }

  // The answer of the control to a mouse event at the point.
  template <class Event>
  bool Consumed(kite::Control& control, Point at) {
    input.set_cursor(at);
    if constexpr (std::is_same_v<Event, kite::PositionEvent>) {
      Event event(input, Point{0, 0});
      return control.process_event(event).get();
    } else {
      Event event(input);
      return control.process_event(event).get();
    }
  }
  bool Caught(kite::Control& control, kite::events::Event& event) { return control.catch_event(event).get(); }

  kite::Input input;
};

TEST_F(TutorialViewerTest, TheBalloonFallsOnASpringInFixedStepsAndRestsWithinAPixel) {
  EditSkinValue(tutorial, "speed", "0 0");
  EditSkinValue(tutorial, "accel_k", "5");
  EditSkinValue(tutorial, "inertia_k", "0.9");
  const float target_y = Shown<TutorialViewerControl>("customer-take-cream")->balloon().target().y;
  EditSkinValue(tutorial, "start_position_y", std::to_string(static_cast<int>(target_y) - 100));

  const auto stepped = Shown<TutorialViewerControl>("customer-take-cream");
  const TutorialBalloon& balloon = stepped->balloon();
  stepped->update(0.02f);
  EXPECT_FLOAT_EQ(balloon.velocity().y, 9.0f) << "100 x 5 x 0.02, kept 0.9";
  EXPECT_NEAR(balloon.position().y - (target_y - 100), 0.18f, 1e-4f);
  stepped->update(0.02f);
  stepped->update(0.02f);

  const auto framed = Shown<TutorialViewerControl>("customer-take-cream");
  framed->update(0.05f);
  framed->update(0.01f);
  EXPECT_FLOAT_EQ(framed->balloon().position().y, balloon.position().y)
      << "a frame of 0.05 s runs two steps and keeps 0.01 s for the next";

  EXPECT_TRUE(FliesUntil(*stepped, [&] { return balloon.arrived(); }));
  EXPECT_LT(std::abs(balloon.target().y - balloon.position().y), 1.0f);
  EXPECT_EQ(BalloonAt(balloon).y, static_cast<int>(balloon.target().y)) << "it rests exactly at its place";
}

TEST_F(TutorialViewerTest, ARestrictedBoxSwallowsTheMouseOutsideItAndTheBalloonStillCloses) {
  const std::string path = tutorial + "/actions/building-items-appeared/restrict-input";
  EditSkinValue(path, "position", "100; 100");
  EditSkinValue(path, "dimensions", "100; 50");
  const auto viewer = Shown<TutorialViewerControl>("building-items-appeared");
  int closes = 0;
  viewer->set_on_close([&] { ++closes; });
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return viewer->balloon().arrived(); }));

  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*viewer, {150, 120})) << "inside the box";
  EXPECT_TRUE(Consumed<kite::SelectPressEvent>(*viewer, {250, 120}));
  EXPECT_TRUE(Consumed<kite::PositionEvent>(*viewer, {99, 120}));
  EXPECT_FALSE(Consumed<kite::PositionEvent>(*viewer, {199, 149})) << "the right and bottom edges lie outside";
  EXPECT_TRUE(Consumed<kite::PositionEvent>(*viewer, {200, 120}));
  kite::KeyPressEvent key(input, 'A', false);
  EXPECT_FALSE(Caught(*viewer, key)) << "keys are never seen";
  EXPECT_EQ(closes, 0);

  const Point balloon = BalloonAt(viewer->balloon()) + corva::math::Vector2<int>{10, 10};
  EXPECT_TRUE(Consumed<kite::SelectPressEvent>(*viewer, balloon));
  EXPECT_EQ(closes, 1) << "the press on the balloon closes it, outside the box too";
}

TEST_F(TutorialViewerTest, WithoutABoxNothingIsTakenNotEvenThePressOnTheBalloon) {
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream");
  int closes = 0;
  viewer->set_on_close([&] { ++closes; });
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return viewer->balloon().arrived(); }));
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*viewer, {2, 760}));
  EXPECT_FALSE(Consumed<kite::PositionEvent>(*viewer, {2, 760}));
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*viewer, BalloonAt(viewer->balloon()) +
                                                              corva::math::Vector2<int>{10, 10}));
  EXPECT_EQ(closes, 1) << "heard as read";
}

// At its own place, or pointing at a point, with no side of the point to
// hang on that keeps it on the screen: the tail cannot reach a point nearer
// the edge than the tail lies in from the balloon's corner.
TEST_F(TutorialViewerTest, ABalloonPartlyOffTheRightEdgeIsMovedInside) {
  EditSkinValue(tutorial + "/actions/customer-take-cream/balloon", "position", "1020; 400");
  for (const auto& shown : {Shown<TutorialViewerControl>("customer-take-cream"),
                            Shown<TutorialViewerControl>("customer-take-cream", Point{1020, 400})}) {
    const auto target = shown->balloon().target();
    const Box inside{Point{static_cast<int>(target.x), static_cast<int>(target.y)},
                     shown->balloon().balloon()->dimensions()};
    EXPECT_EQ(inside.right, 1024);
    EXPECT_TRUE(Inside(inside, {0, 0, 1024, 768}));
  }
}

// With no way to hang clear of what may be clicked, the balloon hides the
// least share of each thing: a corner of a large figure rather than a whole
// small button, though the corner has more pixels.
TEST_F(TutorialViewerTest, WithNoClearPlaceTheBalloonHidesALittleOfAFigureRatherThanAWholeButton) {
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream");
  const TutorialBalloon& balloon = viewer->balloon();
  const corva::math::Dimensions2<int> size = balloon.balloon()->dimensions();
  const auto place_on = [](const TutorialBalloon::Hanging& how) {
    return Point{how.side.second ? 500 : 100, how.side.first ? 400 : 100};
  };
  const auto button_at = [](int x, int y) { return Box{x + 10, y + 10, x + 48, y + 48}; };
  // Above right, the balloon's lower edge hides the top quarter of a figure
  // whose hidden part (60 x 25) outweighs a button (38 x 38) in pixels.
  const Box figure{500, 100 + size.height - 25, 560, 100 + size.height + 75};
  const std::vector<Box> boxes{button_at(100, 100), button_at(100, 400), button_at(500, 400), figure};
  const TutorialBalloon::Hanging how = balloon.best_hanging({false, false}, place_on, {0, 0, 1024, 768}, boxes, {});
  EXPECT_EQ(how.side, (TutorialBalloon::Side{false, true})) << "above, right: over the figure's corner";
}

TEST_F(TutorialViewerTest, AGapOrAnEmptyBoxEndsTheTrails) {
  const std::string boxes = tutorial + "/actions/seller-take-trash/selection-boxes/";
  EditSkinValue(boxes + "box.00002", "position", "10; 10");
  EditSkinValue(boxes + "box.00002", "dimensions", "0; 40");
  EditSkinValue(boxes + "box.00003", "position", "10; 10");
  EditSkinValue(boxes + "box.00003", "dimensions", "40; 40");
  const auto viewer = Shown<TutorialViewerControl>("seller-take-trash");
  EXPECT_EQ(viewer->balloon().selection_box_count(), 1);
  EXPECT_EQ(viewer->balloon().particle_emitter_count(), 1);
}

TEST_F(TutorialViewerTest, ClosingWhileFallingTurnsTheBalloonUpwardsFromWhereItIs) {
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream");
  viewer->update(0.2f);
  const Point falling = BalloonAt(viewer->balloon());
  viewer->close();
  EXPECT_EQ(BalloonAt(viewer->balloon()), falling);
  EXPECT_EQ(viewer->balloon().target().y, 0.0f) << "up to the top of the screen, where it is gone";
  EXPECT_FALSE(viewer->is_closed());
  int highest = INT_MAX;
  EXPECT_TRUE(FliesUntil(*viewer, [&] {
    highest = std::min(highest, BalloonAt(viewer->balloon()).y);
    return viewer->is_closed();
  }));
  EXPECT_EQ(highest, 0) << "wholly on the screen all the way";
}

// Content whose spring never settles must not keep a closing hint for ever.
TEST_F(TutorialViewerTest, ABalloonThatNeverSettlesLandsAfterABoundedTime) {
  EditSkinValue(tutorial, "inertia_k", "1");
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream");
  viewer->close();
  EXPECT_TRUE(FliesUntil(*viewer, [&] { return viewer->is_closed(); }, 0.02f, 11.0f));
}

class TutorialViewerZeroStepTest : public TutorialViewerTest {
 protected:
  void SetUp() override {
    screens_test::TutorialFixture::SetUp();
    Configure("app", "dt=\"0\"");
    StartGame();
  }
};

// A step of 0 never used up an update's time: the motion loop ran for ever.
TEST_F(TutorialViewerZeroStepTest, AStepOfZeroFallsBackToTheDefaultStep) {
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream");
  const float falling_from = viewer->balloon().position().y;
  viewer->update(0.05f);
  EXPECT_GT(viewer->balloon().position().y, falling_from);

  const auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
  customer->set_position(300.0f, 500.0f);
  const auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  const float tracking_from = tracking->balloon().position().y;
  tracking->update(0.05f);
  EXPECT_GT(tracking->balloon().position().y, tracking_from);
}

class TutorialTrackingTest : public TutorialViewerTest {
 protected:
  std::shared_ptr<logic::Customer> customer = std::make_shared<logic::Customer>(logic::customer_fatman);
  // The tail tip of a balloon, from its place and its tail vector.
  static Point TailTip(const TutorialTrackingViewerControl& control, Point balloon_place) {
    return {balloon_place.x - kite::tooltip_offset(control.balloon().balloon(), 24).x,
            balloon_place.y - kite::tooltip_offset(control.balloon().balloon(), 24).y};
  }
  // The room the arrow takes between the tail and the object.
  static int Gap(const TutorialTrackingViewerControl& control) { return control.balloon().arrow_length(); }
};

TEST_F(TutorialTrackingTest, TheBalloonLandsOnTheObjectsNewPlaceAndFollowsItPixelForPixel) {
  customer->set_position(300.0f, 500.0f);
  const auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  const float target_y = tracking->balloon().target().y;
  tracking->update(0.1f);
  customer->set_position(330.0f, 500.0f);
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  EXPECT_EQ(tracking->balloon().target().y, target_y) << "the height was set at show time";
  EXPECT_EQ(TailTip(*tracking, BalloonAt(tracking->balloon())), (Point{330, 488 - Gap(*tracking)}))
      << "the action's offset 0 -12, the arrow between";

  customer->set_position(412.4f, 431.6f);
  tracking->update(0.02f);
  EXPECT_EQ(TailTip(*tracking, BalloonAt(tracking->balloon())), (Point{412, 420 - Gap(*tracking)}))
      << "no lag once landed";
  ASSERT_TRUE(tracking->balloon().arrow_tip());
  EXPECT_EQ(*tracking->balloon().arrow_tip(), (Point{412, 420})) << "the arrow's tip on the object's point";
}

TEST_F(TutorialTrackingTest, ABalloonThatWouldStickOutHangsOnTheOtherSideOfItsTail) {
  struct Case {
    const char* action;  // hanging right of its tail, or left
    float x;
    int tail_y;
  };
  for (const Case& c : {Case{"trash-appeared", 1000.0f, 488}, Case{"customer-take-cream", 40.0f, 500}}) {
    customer->set_position(c.x, 500.0f);
    const auto tracking = Shown<TutorialTrackingViewerControl>(c.action, customer);
    const int left = static_cast<int>(tracking->balloon().target().x);
    EXPECT_GE(left, 0) << c.action;
    EXPECT_LE(left + tracking->balloon().balloon()->dimensions().width, 1024) << c.action;
    ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
    EXPECT_EQ(TailTip(*tracking, BalloonAt(tracking->balloon())), (Point{static_cast<int>(c.x), c.tail_y - Gap(*tracking)}))
        << c.action;
  }
}

TEST_F(TutorialTrackingTest, AnObjectComingInFromTheEdgeTurnsTheBalloonOnceTheOtherSideHasRoom) {
  customer->set_position(1100.0f, 500.0f);
  const auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  customer->set_position(800.0f, 500.0f);
  tracking->update(0.02f);
  const int left = BalloonAt(tracking->balloon()).x;
  EXPECT_GE(left, 0);
  EXPECT_LE(left + tracking->balloon().balloon()->dimensions().width, 1024);
  EXPECT_EQ(TailTip(*tracking, BalloonAt(tracking->balloon())), (Point{800, 488 - Gap(*tracking)}));
}

TEST_F(TutorialTrackingTest, AnAdditionalOffsetMovesThePointedPlace) {
  EditSkinValue(tutorial + "/actions/trash-appeared/additional-offset", "offset", "0; -40");
  customer->set_position(300.0f, 500.0f);
  const auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  EXPECT_EQ(TailTip(*tracking, {static_cast<int>(tracking->balloon().target().x),
                                static_cast<int>(tracking->balloon().target().y)}),
            (Point{300, 460 - Gap(*tracking)}));
}

TEST_F(TutorialTrackingTest, AGoneObjectClosesTheBalloonAtOnceAndAnExpiredOneCannotBeShown) {
  auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  tracking->update(0.1f);
  customer.reset();
  EXPECT_NO_THROW(tracking->update(0.02f));
  EXPECT_TRUE(tracking->is_closed());

  EXPECT_THROW(
      {
        try {
          Shown<TutorialTrackingViewerControl>("trash-appeared", std::shared_ptr<logic::Customer>{});
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "Attempt to taka position for expired tutorial tracking object");
          throw;
        }
      },
      std::runtime_error);
}

// The player may have aimed at what lies under the balloon.
TEST_F(TutorialTrackingTest, APressOnTheBalloonIsHeardAndGoesOnToTheScene) {
  customer->set_position(300.0f, 500.0f);
  const auto tracking = Shown<TutorialTrackingViewerControl>("trash-appeared", customer);
  int closes = 0;
  tracking->set_on_close([&] { ++closes; });
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*tracking, {900, 100}));
  kite::PositionEvent move(input, {0, 0});
  EXPECT_FALSE(Caught(*tracking, move));
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*tracking, BalloonAt(tracking->balloon()) +
                                                                corva::math::Vector2<int>{10, 10}));
  EXPECT_EQ(closes, 1);
}

// A guest lying low on the beach between two buttons, the screen's edge
// below: with its tail under the guest's point the balloon would cover a
// button on either side. It moves its tail along the guest, to the side it
// reaches away from, and covers neither; tail and arrow still stand in one
// line on the guest.
TEST_F(TutorialTrackingTest, WhereItsTailUnderThePointCoversSomethingTheTailMovesAlongTheObject) {
  customer->set_position(650.0f, 700.0f);
  const Box guest{600, 650, 700, 700};
  const std::vector<Box> buttons{{960, 520, 1000, 560}, {330, 520, 370, 560}};
  const auto level = Level(buttons, guest);
  const auto tracking = Shown<TutorialTrackingViewerControl>("walking-customer-appeared", customer, level);
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  const Box balloon = BalloonBox(tracking->balloon());
  for (const Box& button : buttons) EXPECT_FALSE(Overlap(balloon, button));
  EXPECT_FALSE(Overlap(balloon, guest));
  EXPECT_TRUE(Inside(balloon, *level->room));
  const Point tail = TailTip(*tracking, balloon.position());
  EXPECT_EQ(tail, (Point{guest.left + 4, guest.top - Gap(*tracking)})) << "by the guest's left, as the action hangs right";
  ASSERT_TRUE(tracking->balloon().arrow_tip());
  EXPECT_EQ(tracking->balloon().arrow_tip()->x, tail.x);
}

// A guest low on the beach under a row of buttons: with the arrow between
// tail and guest the balloon would cover the buttons, below there is no
// room. The tail ends on the guest's head instead, and the arrow points up
// at the guest's feet.
TEST_F(TutorialTrackingTest, WhereTheArrowBetweenWouldLeaveTheBalloonOverSomethingTheTailEndsOnTheObject) {
  customer->set_position(620.0f, 690.0f);
  const Box guest{600, 600, 640, 690};
  const Box buttons{300, 425, 1000, 465};
  const auto level = Level({buttons}, guest);
  const auto tracking = Shown<TutorialTrackingViewerControl>("walking-customer-appeared", customer, level);
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  const Box balloon = BalloonBox(tracking->balloon());
  EXPECT_FALSE(Overlap(balloon, buttons));
  EXPECT_TRUE(Inside(balloon, *level->room));
  EXPECT_TRUE(guest.contains(TailTip(*tracking, balloon.position()))) << "the tail on the guest";
  ASSERT_TRUE(tracking->balloon().arrow_tip());
  const Point arrow = *tracking->balloon().arrow_tip();
  EXPECT_TRUE(guest.contains(arrow));
  EXPECT_GT(arrow.y, (guest.top + guest.bottom) / 2) << "from below";
}

// Where one side of the tail is clear of what to click, it is taken before
// moving the tail along the object.
TEST_F(TutorialTrackingTest, AClearSideAboveOrBelowComesBeforeMovingTheTail) {
  customer->set_position(222.0f, 400.0f);
  const Box guest{200, 300, 245, 400};
  const auto tracking =
      Shown<TutorialTrackingViewerControl>("walking-customer-appeared", customer, Level({{185, 165, 600, 300}}, guest));
  ASSERT_TRUE(FliesUntil(*tracking, [&] { return tracking->balloon().arrived(); }));
  const Box balloon = BalloonBox(tracking->balloon());
  EXPECT_EQ(balloon.top, guest.bottom + Gap(*tracking)) << "below the guest: above lie the buttons";
}

// The spring swings the balloon past its place; the swing never carries it
// over the screen's bottom or sides.
TEST_F(TutorialViewerTest, AFallingBalloonNeverSwingsOffTheScreen) {
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream", Point{1010, 767});
  const TutorialBalloon& balloon = viewer->balloon();
  int lowest = INT_MIN;
  ASSERT_TRUE(FliesUntil(*viewer, [&] {
    lowest = std::max(lowest, BalloonBox(balloon).bottom);
    return balloon.arrived();
  }));
  EXPECT_LE(lowest, 768);
  EXPECT_LE(BalloonBox(balloon).right, 1024);
}

// Over a level a balloon at a fixed place hangs on a side of its point that
// leaves free what the player may click, and turns once something to click
// comes up under it.
TEST_F(TutorialViewerTest, OverALevelAFixedBalloonLeavesFreeWhatToClick) {
  const Point point{512, 400};
  std::vector<Box> targets;
  auto level = Level({});
  level->targets = [&targets] { return targets; };
  const auto viewer = Shown<TutorialViewerControl>("customer-take-cream", point, level);
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return viewer->balloon().arrived(); }));
  const Box first = BalloonBox(viewer->balloon());
  EXPECT_EQ(first.bottom, point.y - viewer->balloon().arrow_length()) << "above its point and its arrow, as the action hangs";

  targets = {first};
  viewer->update(0.02f);
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return viewer->balloon().arrived(); }));
  const Box turned = BalloonBox(viewer->balloon());
  EXPECT_FALSE(Overlap(turned, first));
  EXPECT_TRUE(Inside(turned, *level->room));
}

// A hint at a fixed place about a guest who walks on goes along: its tail
// stays over the guest, not over the sand where they stood, the arrow
// between them, while the sway of a walking figure's box leaves it still.
TEST_F(TutorialViewerTest, AFixedBalloonGoesAlongWithTheGuestItSpeaksOf) {
  Box guest{800, 560, 840, 660};
  auto level = Level({});
  level->subject = [&guest](const std::string&, const logic::Obj*) { return TutorialSubjects::one(guest); };
  const auto viewer = Shown<TutorialViewerControl>("seller-welcome-complete", level);
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return viewer->balloon().arrived(); }));
  const TutorialBalloon& balloon = viewer->balloon();
  const auto tail_tip = [&] {
    const Point at = BalloonAt(balloon);
    const auto offset = kite::tooltip_offset(balloon.balloon(), 24);
    return Point{at.x - offset.x, at.y - offset.y};
  };
  const Point first = BalloonAt(balloon);

  guest = {803, 563, 842, 660};
  viewer->update(0.02f);
  EXPECT_EQ(BalloonAt(balloon), first) << "a sway of the legs";

  // The last a step up by less than the sway: the arrow still needs its room.
  for (const Box walked : {Box{700, 560, 740, 660}, Box{500, 540, 540, 640}, Box{500, 537, 540, 637}}) {
    guest = walked;
    viewer->update(0.02f);
    const Point tip = tail_tip();
    EXPECT_TRUE(guest.left <= tip.x && tip.x < guest.right) << tip.x;
    EXPECT_EQ(tip.y, guest.top - balloon.arrow_length()) << "above the guest, the arrow between";
    EXPECT_FALSE(Overlap(BalloonBox(balloon), guest));
    ASSERT_TRUE(balloon.arrow_tip());
  }
}

// A guest walking up the beach while the balloon falls: the balloon lands
// as soon as on one standing still, and its arrow shows.
TEST_F(TutorialViewerTest, AFixedBalloonLandsOnAGuestWalkingUpTheBeach) {
  const auto landing = [&](int step) {
    Box guest{800, 560, 840, 660};
    auto level = Level({});
    level->subject = [&guest](const std::string&, const logic::Obj*) { return TutorialSubjects::one(guest); };
    const auto viewer = Shown<TutorialViewerControl>("seller-welcome-complete", level);
    int updates = 0;
    for (; updates < 1000 && !viewer->balloon().arrived(); ++updates) {
      guest = {guest.left - step, guest.top - step, guest.right - step, guest.bottom - step};
      viewer->update(0.02f);
    }
    EXPECT_TRUE(viewer->balloon().arrow_tip()) << step;
    return updates;
  };
  EXPECT_LE(landing(1), landing(0) + 2);
}

class TutorialViewerControllerTest : public TutorialViewerTest {
 protected:
  void SetUp() override {
    TutorialViewerTest::SetUp();
    viewer = std::make_shared<TutorialViewerController>(screens());
    ShowThrough(viewer);
  }
  std::shared_ptr<TutorialViewerController> viewer;
};

TEST_F(TutorialViewerControllerTest, AShownActionIsReplacedAtOnceAndStaysShownUntilItsFlightOffHasEnded) {
  viewer->show("customer-take-cream");
  const std::weak_ptr<corva::tidewell::gui::TutorialViewerControlBase> first =
      viewer->control("customer-take-cream");
  viewer->show("customer-take-cream");
  EXPECT_NE(viewer->control("customer-take-cream"), first.lock()) << "replaced without a flight";
  viewer->update(0.02f);
  EXPECT_TRUE(first.expired());

  auto* landing = dynamic_cast<TutorialViewerControl*>(viewer->control("customer-take-cream").get());
  ASSERT_TRUE(FliesUntil(*viewer, [&] { return landing->balloon().arrived(); }));
  viewer->hide("customer-take-cream");
  viewer->update(0.02f);
  EXPECT_TRUE(viewer->is_shown("customer-take-cream")) << "while it flies off";
  EXPECT_TRUE(FliesUntil(*viewer, [&] { return !viewer->is_shown("customer-take-cream"); }))
      << "dropped by the update in which its flight ends";
  viewer->hide("customer-take-cream");
  viewer->hide("never-shown");
}

TEST_F(TutorialViewerControllerTest, TheHighlightFollowsAnActionThatAsksForItWhileALevelListens) {
  std::vector<bool> highlights;
  ASSERT_TRUE(session().show_tutorial_action("building-items-appeared")) << "without a level: only the balloon";
  Tutorial().reset();
  viewer->set_highlight_callback([&](bool on) { highlights.push_back(on); });
  ASSERT_TRUE(session().show_tutorial_action("building-items-appeared"));
  Tutorial().raise_building_item_selected(-1);
  EXPECT_EQ(highlights, (std::vector<bool>{true, false}));

  highlights.clear();
  ASSERT_TRUE(session().show_tutorial_action("seller-take-building-item"));
  EXPECT_EQ(highlights, std::vector<bool>{}) << "an action that does not ask for it";
}

// The press on a balloon tells the manager, which may take every balloon
// down at once: the balloon whose click is being handled must outlive it.
TEST_F(TutorialViewerControllerTest, ABalloonTakenDownByItsOwnClickLivesUntilTheNextUpdate) {
  viewer->show("customer-take-cream");
  viewer->set_self_close_callback([this] { viewer->reset(); });
  const std::weak_ptr<corva::tidewell::gui::TutorialViewerControlBase> control =
      viewer->control("customer-take-cream");
  auto* balloon_control = dynamic_cast<TutorialViewerControl*>(control.lock().get());
  ASSERT_NE(balloon_control, nullptr);
  ASSERT_TRUE(FliesUntil(*balloon_control, [&] { return balloon_control->balloon().arrived(); }));
  const Point on_balloon = BalloonAt(balloon_control->balloon()) + corva::math::Vector2<int>{10, 10};
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*balloon_control, on_balloon)) << "the press goes on";
  EXPECT_FALSE(viewer->is_shown("customer-take-cream"));
  EXPECT_FALSE(control.expired()) << "not destroyed inside its own click";
  viewer->update(0.02f);
  EXPECT_TRUE(control.expired());
}

TEST_F(TutorialViewerControllerTest, ALifetimeHintClosesOnItsLifetimeOrOnAClickAndIsCompleted) {
  ASSERT_TRUE(session().show_tutorial_action("seller-welcome-complete"));
  auto* control = dynamic_cast<TutorialViewerControl*>(viewer->control("seller-welcome-complete").get());
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(FliesUntil(*control, [&] { return control->balloon().arrived(); }));
  EXPECT_FALSE(Consumed<kite::SelectPressEvent>(*control, BalloonAt(control->balloon()) +
                                                              corva::math::Vector2<int>{10, 10}));
  EXPECT_EQ(Tutorial().active_action(), nullptr) << "the click closed it";
  EXPECT_TRUE(profile->find_property<corva::tidewell::core::TutorialPlayer>()->is_action_complete("seller-welcome-complete"));
  EXPECT_TRUE(FliesUntil(*viewer, [&] { return !viewer->is_shown("seller-welcome-complete"); }));
}

}  // namespace
