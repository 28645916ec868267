// The check button drawn by animations: the names of its eight states, the
// animation each click, hover and disabling shows, and the value it reports.
#include "gui/controls/Animation3dCheckButton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gui/controls/cursor_events.hpp"
#include "gui/controls/flat_animation.hpp"

namespace corva::tidewell::gui {
namespace {

using Animation = kite::a3d::Animation;
using State = Animation3dCheckButton::State;

// The value just past the last state (8) and the one below the first (-1) must both raise, with
// the number quoted in the message. ADD_FAILURE only records a failure, so the loop goes on to the
// second value even when the first wrongly gets a name.
TEST(AnimatedCheckButtonNames, EachStateHasItsNameAndOthersRaise) {
  EXPECT_EQ(name_of(State::normal_normal), "normal-normal");
  EXPECT_EQ(name_of(State::normal_active), "normal-active");
  EXPECT_EQ(name_of(State::normal_selected), "normal-selected");
  EXPECT_EQ(name_of(State::normal_disabled), "normal-disabled");
  EXPECT_EQ(name_of(State::checked_normal), "checked-normal");
  EXPECT_EQ(name_of(State::checked_active), "checked-active");
  EXPECT_EQ(name_of(State::checked_selected), "checked-selected");
  EXPECT_EQ(name_of(State::checked_disabled), "checked-disabled");
  for (const int bad : {8, -1}) {
    try {
      name_of(static_cast<State>(bad));
      ADD_FAILURE() << bad << " gave a name";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("Attempt to take non-existent check button name by its id: '" +
                                               std::to_string(bad) + "'"),
                std::string::npos)
          << error.what();
    }
  }
}

// The button is 40 by 40 in a 200 by 200 parent, so the tests use (10, 10) as a point over it and
// (100, 100) as one off it but still inside the parent. The member order matters: the button is
// built on the parent and the cursor on the button.
class AnimatedCheckButtonTest : public ::testing::Test {
 protected:
  AnimatedCheckButtonTest() {
    parent.set_dimensions({200, 200});
    button.set_dimensions({40, 40});
    button.set_on_checked_changed([this](bool value) { reported.push_back(value); });
  }

  // A distinct animation for each of the eight states.
  void give_every_state() {
    // The animations are pushed in the order of the state numbers, so that of() can index the
    // vector by the enumerator's value. They are empty, because the tests compare pointers and
    // need only tell one animation from another.
    for (unsigned state = 0; state < 8; ++state) {
      animations.push_back(std::make_shared<Animation>());
      button.set_state_animation(state, animations.back());
    }
  }
  // Valid only after give_every_state(); before that the vector is empty and the index runs past
  // its end.
  std::shared_ptr<Animation> of(State state) const { return animations[static_cast<std::size_t>(state)]; }

  void move_cursor(int x, int y) { cursor.move_to(x, y); }
  void press() { cursor.press(); }
  void release() { cursor.release(); }
  // The cursor is left over the button, so the state to expect afterwards is the active one of the
  // new value, not the normal one.
  void click() {
    move_cursor(10, 10);
    press();
    release();
  }

  kite::Control parent;
  Animation3dCheckButton button{parent};
  controls_test::CursorEvents cursor{button};
  std::vector<std::shared_ptr<Animation>> animations;
  std::vector<bool> reported;
};

TEST_F(AnimatedCheckButtonTest, ACursorAndClicksWalkThroughTheStatesOfBothValues) {
  give_every_state();
  EXPECT_EQ(button.drawn_animation(), of(State::normal_normal));
  move_cursor(10, 10);
  EXPECT_EQ(button.drawn_animation(), of(State::normal_active));
  press();
  EXPECT_EQ(button.drawn_animation(), of(State::normal_selected));
  release();
  EXPECT_TRUE(button.is_checked());
  EXPECT_EQ(button.drawn_animation(), of(State::checked_active)) << "the cursor stays over it";
  press();
  EXPECT_EQ(button.drawn_animation(), of(State::checked_selected));
  // Leaving with the button held down drops the selected look but not the press: the value stays
  // checked, and coming back shows the selected state again.
  move_cursor(100, 100);
  EXPECT_EQ(button.drawn_animation(), of(State::checked_normal));
  move_cursor(10, 10);
  EXPECT_EQ(button.drawn_animation(), of(State::checked_selected)) << "back over it, still pressed";
  // The release counts because it happens over the button, even though the cursor was away in
  // between.
  release();
  EXPECT_FALSE(button.is_checked());
  EXPECT_EQ(button.drawn_animation(), of(State::normal_active));
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

// The value changes on the release, not on the press, so dragging off the button before letting go
// cancels the click.
TEST_F(AnimatedCheckButtonTest, AReleaseAwayFromTheButtonKeepsTheValue) {
  give_every_state();
  move_cursor(10, 10);
  press();
  move_cursor(100, 100);
  release();
  EXPECT_FALSE(button.is_checked());
  EXPECT_EQ(button.drawn_animation(), of(State::normal_normal));
  EXPECT_TRUE(reported.empty());
}

// A button starts unchecked, so the first call changes nothing and stays silent. A change made by
// code is reported just as a click is, and repeating it adds no second entry.
TEST_F(AnimatedCheckButtonTest, OnlyAChangeOfTheValueIsReported) {
  give_every_state();
  button.set_checked(false);
  EXPECT_TRUE(reported.empty());
  button.set_checked(true);
  EXPECT_EQ(button.drawn_animation(), of(State::checked_normal));
  button.set_checked(true);
  EXPECT_EQ(reported, (std::vector<bool>{true}));
}

TEST_F(AnimatedCheckButtonTest, ADisabledButtonDrawsTheDisabledStateOfItsValue) {
  give_every_state();
  button.set_checked(true);
  button.disable();
  EXPECT_EQ(button.drawn_animation(), of(State::checked_disabled));
  // The value can still be set while the button is disabled, and the drawn state follows it at
  // once.
  button.set_checked(false);
  EXPECT_EQ(button.drawn_animation(), of(State::normal_disabled));
  button.set_enabled(true);
  EXPECT_EQ(button.drawn_animation(), of(State::normal_normal));
}

TEST_F(AnimatedCheckButtonTest, OnlyTheNormalStateGivenDrawsNothingInTheOthers) {
  const auto normal = controls_test::flat_rectangle(20, 20, 0xFF0000);
  button.set_state_animation(State::normal_normal, normal);
  EXPECT_EQ(button.drawn_animation(), normal);
  click();
  // The value and its report do not depend on there being an animation to show.
  EXPECT_TRUE(button.is_checked());
  EXPECT_EQ(button.drawn_animation(), nullptr) << "no checked-active animation";
  EXPECT_EQ(reported, (std::vector<bool>{true}));
  button.set_state_animation(State::checked_active, normal);
  // A checked, disabled button has no animation of its own here, and neither of the two given ones
  // stands in for it.
  button.disable();
  EXPECT_EQ(button.drawn_animation(), nullptr) << "entries 0 to 4 exist, 7 does not";
}

// The animation is drawn at the offset, on the owner's clock.
TEST_F(AnimatedCheckButtonTest, DrawsAtTheOffset) {
  Kite::InitRasterTable();
  button.set_state_animation(State::normal_normal, controls_test::flat_rectangle(10, 10, 0x00FF00));
  button.set_animation_offset({20, 5});
  button.advance_time(0.25F);
  EXPECT_FLOAT_EQ(button.time(), 0.25F);
  Kite::MemoryImage canvas;
  canvas.Create(40, 40);
  // Opaque black everywhere, so that a pixel the button did not touch reads as 0 once its alpha is
  // masked off.
  std::fill_n(canvas.GetBits(), 40 * 40, 0xFF000000u);
  canvas.NoteBitsChanged();
  Kite::Graphics graphics(&canvas);
  button.on_draw(graphics);
  // Pixels are indexed as row * 40 + column: this one is (25, 10), five right of and five below
  // the offset (20, 5). The next check reads (15, 10), five to the left of it.
  EXPECT_PRED2(controls_test::near_colour, canvas.GetBits()[10 * 40 + 25], 0x00FF00u);
  EXPECT_EQ(canvas.GetBits()[10 * 40 + 15] & 0xFFFFFFu, 0u) << "left of the offset";
}

}  // namespace
}  // namespace corva::tidewell::gui
