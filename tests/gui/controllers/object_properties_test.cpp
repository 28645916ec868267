// The interface's state hung on game objects: a character's controllers,
// speed and hold, and the renderer and selector of drawable objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/subject_test_doubles.hpp"
#include "logic/Obj.hpp"
#include "logic/Subject.hpp"

namespace {

using corva::tidewell::gui::add_obj_selector_property;
using corva::tidewell::gui::add_subject_common_property;
using corva::tidewell::gui::obj_renderer;
using corva::tidewell::gui::subject_animation_controller;
using corva::tidewell::gui::subject_common_property;
using corva::tidewell::gui::subject_trajectory_controller;
using corva::tidewell::gui::SubjectCommonProperty;
using corva::tidewell::logic::Obj;
using corva::tidewell::logic::Subject;
using subject_test::CountingFakeController;
using subject_test::CountingTrajectoryController;

// Lookup goes through the object, so after the second add it must yield the newer property,
// although the test still holds the first one.
TEST(SubjectCommonPropertyTest, ASecondPropertyReplacesTheFirst) {
  const auto subject = std::make_shared<Subject>();
  const auto first = add_subject_common_property(subject);
  const auto second = add_subject_common_property(subject);
  EXPECT_NE(first, second);
  EXPECT_EQ(subject_common_property(*subject), second);
  // An object that never got the property answers null in all three lookups, so callers can ask
  // about any object without checking first.
  const Obj bare;
  EXPECT_EQ(subject_common_property(bare), nullptr);
  EXPECT_EQ(subject_trajectory_controller(bare), nullptr);
  EXPECT_EQ(subject_animation_controller(bare), nullptr);
}

TEST(SubjectCommonPropertyTest, ASetControllerStartsWithTheStoredSpeedAndNoTargets) {
  const auto subject = std::make_shared<Subject>();
  const auto property = add_subject_common_property(subject);
  // The speed is set while there is no controller yet. The property has to store it and hand it
  // over when one arrives; later changes, such as the one to 80, go straight through to the
  // current controller.
  property->set_speed(120.0f);
  const auto walker = std::make_shared<CountingTrajectoryController>();
  // Gives the walker targets beforehand, so that finding none afterwards proves that setting it
  // cleared them.
  walker->targets = 3;
  property->set_trajectory_controller(walker);
  EXPECT_EQ(walker->speed(), 120.0f);
  EXPECT_TRUE(walker->targets_empty());
  EXPECT_EQ(subject_trajectory_controller(*subject), walker);
  property->set_speed(80.0f);
  EXPECT_EQ(walker->speed(), 80.0f);
}

// Freezing holds back the trajectory controller alone. Three frozen updates leave the walker at 0
// and bring the idle player to 3; one more after the release makes them 1 and 4, so the frozen
// time is not caught up.
TEST(SubjectCommonPropertyTest, AFrozenCharacterStandsWhileItsIdlePlayerRuns) {
  const auto subject = std::make_shared<Subject>();
  const auto property = add_subject_common_property(subject);
  const auto walker = std::make_shared<CountingTrajectoryController>();
  const auto idle = std::make_shared<CountingFakeController>();
  property->set_trajectory_controller(walker);
  property->set_fake_animation_controller(idle);

  property->freeze();
  for (int i = 0; i < 3; ++i) subject->update_all(0.1f);
  EXPECT_EQ(walker->updates, 0);
  EXPECT_EQ(idle->updates, 3);
  property->unfreeze();
  subject->update_all(0.1f);
  EXPECT_EQ(walker->updates, 1);
  EXPECT_EQ(idle->updates, 4);
}

// A walk's arrival may give the character another controller while the old
// one is still running its update.
TEST(SubjectCommonPropertyTest, AControllerReplacedDuringItsUpdateLivesToTheEndOfIt) {
  const auto subject = std::make_shared<Subject>();
  const auto property = add_subject_common_property(subject);
  // Weak, so that watching the walker doesn't itself keep it alive.
  std::weak_ptr<CountingTrajectoryController> watched;
  {
    const auto walker = std::make_shared<CountingTrajectoryController>();
    // Captures the property and the weak pointer by reference, not the walker: a shared pointer to
    // the walker inside its own callback would be a cycle, and it would never expire. The check
    // after the replacement needs whoever runs the update to hold its own reference, since the
    // property has just let go.
    walker->on_update = [&property, &watched] {
      property->set_trajectory_controller(std::make_shared<CountingTrajectoryController>());
      EXPECT_FALSE(watched.expired());
    };
    watched = walker;
    // The local pointer ends with this block, leaving the property as the holder whose release the
    // test can observe.
    property->set_trajectory_controller(walker);
  }
  // Once this returns, the reference held for the running update is gone too, so the old
  // controller must be destroyed by the next line.
  subject->update_all(0.1f);
  EXPECT_TRUE(watched.expired());
}

// A new selector starts selectable. The callbacks are attached after that, so the starting state
// is not among the recorded changes.
TEST(ObjSelectorPropertyTest, ADeselectedObjectIgnoresHoverAndPressesUntilSelectableAgain) {
  const auto object = std::make_shared<Obj>();
  const auto selector = add_obj_selector_property(object);
  std::vector<bool> hovers;
  std::vector<bool> selectable_changes;
  int presses = 0;
  selector->set_hover_callback([&](bool entered) { hovers.push_back(entered); });
  selector->set_select_callback([&](const corva::math::Point2<int>&) { ++presses; });
  selector->set_selectable_callback([&](bool selectable) { selectable_changes.push_back(selectable); });
  EXPECT_TRUE(selector->is_selectable());
  EXPECT_FALSE(selector->is_mirrored());

  // Deselecting reports false through the selectable callback, and making it selectable again
  // reports true, which gives the two changes checked at the end. Hovers and presses in between
  // are dropped, not kept for later: after the release one enter, one leave and one press are
  // counted.
  selector->deselect();
  selector->hover_enter();
  selector->hover_leave();
  selector->select({1, 2});
  EXPECT_TRUE(hovers.empty());
  EXPECT_EQ(presses, 0);

  selector->set_selectable(true);
  selector->hover_enter();
  selector->select({1, 2});
  selector->hover_leave();
  EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(selectable_changes, (std::vector<bool>{false, true}));
}

// The renderer is handed out as a weak pointer, so a missing property shows as an expired one and
// not as a null result or an exception.
TEST(ObjRendererPropertyTest, AnObjectWithoutTheRendererPropertyHasNoRenderer) {
  const Obj bare;
  EXPECT_TRUE(obj_renderer(bare).expired());
}

}  // namespace
