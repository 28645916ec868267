// The invisible control that lets a screen go on at a click or the space bar.
#include "gui/controls/DummyAnyKeyScreenControl.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "corva/kite/screens/events.hpp"

namespace {

using corva::kite::Control;
using corva::tidewell::gui::DummyAnyKeyScreenControl;
namespace kite = corva::kite;

constexpr int space = 32;
constexpr int enter = 13;

class AnyKey : public ::testing::Test {
 protected:
  AnyKey() {
    input.set_cursor({5000, -300});  // far outside every control: the position plays no part
    // A counter rather than a flag, so that a click firing on both press and release would show as
    // 2.
    control.set_on_any_key([this] { ++calls; });
  }

  // Whether the control caught the event, and whether it consumed it.
  std::pair<bool, bool> send(kite::events::Event& event) {
    // A braced list is evaluated from left to right, so the event is caught before it is
    // processed. Processing runs even when catching fails, which shows that it leaves such events
    // alone too.
    return {control.catch_event(event).get(), control.process_event(event).get()};
  }

  kite::Input input;
  Control screen_root;
  // Built under screen_root, which is therefore declared before it and destroyed after it.
  DummyAnyKeyScreenControl control{screen_root};
  int calls = 0;
};

TEST_F(AnyKey, HangsUnderItsParentAndAClickFiresOnceOnTheReleaseWithThePressSwallowed) {
  EXPECT_EQ(control.parent(), &screen_root);
  kite::SelectPressEvent press(input);
  EXPECT_EQ(send(press), std::make_pair(true, true));
  EXPECT_EQ(calls, 0);
  kite::SelectReleaseEvent release(input);
  EXPECT_EQ(send(release), std::make_pair(true, true));
  EXPECT_EQ(calls, 1);
}

TEST_F(AnyKey, SpaceFiresAndEveryOtherKeyGoesOnUnconsumed) {
  kite::KeyPressEvent space_press(input, space, false);
  EXPECT_EQ(send(space_press), std::make_pair(true, true));
  EXPECT_EQ(calls, 1);

  kite::KeyPressEvent enter_press(input, enter, false);
  // Releasing the space bar must not fire a second time, so the count stays at 1 to the end. Key
  // events are caught but passed on; the character, right-button and move events are not caught at
  // all.
  kite::KeyReleaseEvent space_release(input, space);
  kite::CharEvent space_char(input, space, false);
  kite::ContextReleaseEvent right_release(input);
  kite::PositionEvent move(input, {1, 1});
  EXPECT_EQ(send(enter_press), std::make_pair(true, false));
  EXPECT_EQ(send(space_release), std::make_pair(true, false));
  EXPECT_EQ(send(space_char), std::make_pair(false, false));
  EXPECT_EQ(send(right_release), std::make_pair(false, false));
  EXPECT_EQ(send(move), std::make_pair(false, false));
  EXPECT_EQ(calls, 1);
}

TEST_F(AnyKey, WithoutAFunctionTheEventsAreStillConsumed) {
  // Removes the counter set by the fixture. Whether an event is consumed does not depend on a
  // function being set.
  control.set_on_any_key(nullptr);
  kite::SelectReleaseEvent release(input);
  kite::KeyPressEvent space_press(input, space, false);
  EXPECT_EQ(send(release), std::make_pair(true, true));
  EXPECT_EQ(send(space_press), std::make_pair(true, true));
}

// A screen's function may close the screen, destroying the control with it.
TEST(AnyKeyLifetime, TheFunctionMayDestroyTheControl) {
  kite::Input input;
  Control root;
  auto control = std::make_unique<DummyAnyKeyScreenControl>(root);
  // The reset runs while process_event of the same control is still on the stack, so neither the
  // control nor the function it stores may be used once the call has been made.
  control->set_on_any_key([&control] { control.reset(); });
  kite::SelectReleaseEvent release(input);
  // The control is already gone when get() runs, so the result must not depend on it.
  EXPECT_TRUE(control->process_event(release).get());
  EXPECT_EQ(control, nullptr);
}

}  // namespace
