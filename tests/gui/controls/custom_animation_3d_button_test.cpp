// The button drawn by one animation per state: each animation fitted into
// the button and centred, the state it shows as the cursor moves, presses
// and the button is disabled, its alpha, and its clock.
#include "gui/controls/CustomAnimation3dButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "animation/Animation.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gui/characters/character_fixtures.hpp"
#include "gui/controls/cursor_events.hpp"
#include "gui/controls/flat_animation.hpp"

namespace corva::tidewell::gui {
namespace {

using controls_test::near_colour;

// Colours as 0xRRGGBB without alpha, the form drawn_at() returns.
constexpr std::uint32_t pure_red = 0xFF0000;
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t white = 0xFFFFFF;

class Animated3dButtonTest : public ::testing::Test {
 protected:
  Animated3dButtonTest() {
    Kite::InitRasterTable();
    parent.set_dimensions({400, 400});
    // The button is as large as the canvas, so button coordinates are also canvas pixels. The
    // parent is larger, which puts (300, 300) inside it but outside the button.
    button.set_dimensions({100, 100});
    canvas.Create(100, 100);
  }

  // The colour drawn at (x, y) over an opaque black canvas, as 0xRRGGBB.
  std::uint32_t drawn_at(int x, int y) {
    // Repainted on every call, so a pixel from an earlier draw cannot pass for one of this draw.
    std::fill_n(canvas.GetBits(), 100 * 100, 0xFF000000u);
    // The pixels were written directly through GetBits(), so the image has to be told that they
    // changed before it is drawn on.
    canvas.NoteBitsChanged();
    Kite::Graphics graphics(&canvas);
    button.on_draw(graphics);
    return canvas.GetBits()[y * 100 + x] & 0xFFFFFFu;
  }

  void move_cursor(int x, int y) { cursor.move_to(x, y); }
  void press() { cursor.press(); }
  void release() { cursor.release(); }

  kite::Control parent;
  // The order of these members matters: the button is made with the parent and the cursor with the
  // button, so each must already exist.
  CustomAnimation3dButton button{parent};
  controls_test::CursorEvents cursor{button};
  Kite::MemoryImage canvas;
};

TEST_F(Animated3dButtonTest, EachAnimationIsFittedKeepingItsProportionsAndCentred) {
  // The fit takes the smaller of the two ratios. For the wide box these are 100 / 200 and 100 /
  // 100, so the scale is 0.5; the box becomes 100 by 50 and centring leaves 25 above it. In the
  // last case the fit of 1 is multiplied by the factor 0.5, which leaves 25 on each side.
  const struct {
    const char* name;
    int box_width, box_height;
    bool no_upscale;
    float scale_factor;
    float scale, left, top;  // the box's drawn scale and top-left corner
  } cases[] = {
      {"wide box shrunk", 200, 100, false, 1.0F, 0.5F, 0.0F, 25.0F},
      {"small box grown", 50, 50, false, 1.0F, 2.0F, 0.0F, 0.0F},
      {"small box kept without upscale", 50, 50, true, 1.0F, 1.0F, 25.0F, 25.0F},
      {"scale factor on the fit", 100, 100, false, 0.5F, 0.5F, 25.0F, 25.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CustomAnimation3dButton fitted(parent);
    fitted.set_dimensions({100, 100});
    if (c.no_upscale) fitted.disable_upscale();
    fitted.set_state_animation(0, controls_test::flat_rectangle(c.box_width, c.box_height, white), c.scale_factor);
    const auto* entry = fitted.state_animation(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->scale, c.scale);
    // The entry's x and y place the animation's origin, not its box. Adding the scaled origin of
    // the box gives the corner where the picture starts.
    EXPECT_NEAR(entry->x + entry->origin_x * entry->scale, c.left, 1e-3);
    EXPECT_NEAR(entry->y + entry->origin_y * entry->scale, c.top, 1e-3);
  }
}

TEST_F(Animated3dButtonTest, TheDrawnPictureCoversTheCentredBoxAndFollowsAResize) {
  // Drawn at half size, the box covers y 25 to 75, so the checks at 20 and 80 fall just outside
  // it.
  button.set_state_animation(0, controls_test::flat_rectangle(200, 100, white));
  EXPECT_EQ(drawn_at(50, 20), 0u) << "above the centred box";
  EXPECT_PRED2(near_colour, drawn_at(50, 30), white);
  EXPECT_PRED2(near_colour, drawn_at(2, 70), white);
  EXPECT_EQ(drawn_at(50, 80), 0u) << "below it";

  // The animation is not set again: the resize alone has to fit it anew. The scale is now 40 / 100
  // = 0.4, so the box spans x 10 to 90.
  button.set_dimensions({100, 40});
  EXPECT_EQ(drawn_at(5, 20), 0u) << "40 high: the box is 80 by 40, from x 10";
  EXPECT_PRED2(near_colour, drawn_at(15, 20), white);
  EXPECT_EQ(drawn_at(95, 20), 0u);
}

TEST_F(Animated3dButtonTest, ShowsTheAnimationOfTheCurrentState) {
  // Entry 0 is the plain state, 1 is under the cursor and 2 is pressed. Entry 3, the disabled
  // state, is left out on purpose for the last check.
  button.set_state_animation(0, controls_test::flat_rectangle(10, 10, pure_red));
  button.set_state_animation(1, controls_test::flat_rectangle(10, 10, green));
  button.set_state_animation(2, controls_test::flat_rectangle(10, 10, blue));
  EXPECT_PRED2(near_colour, drawn_at(50, 50), pure_red);
  move_cursor(50, 50);
  EXPECT_PRED2(near_colour, drawn_at(50, 50), green) << "under the cursor";
  press();
  EXPECT_PRED2(near_colour, drawn_at(50, 50), blue) << "pressed";
  release();
  EXPECT_PRED2(near_colour, drawn_at(50, 50), green);
  move_cursor(300, 300);
  EXPECT_PRED2(near_colour, drawn_at(50, 50), pure_red) << "the cursor left";
  button.disable();
  EXPECT_EQ(drawn_at(50, 50), 0u) << "no disabled animation: nothing drawn";
}

TEST_F(Animated3dButtonTest, AnAnimationForTheDisabledStateOnlyLeavesTheOthersEmpty) {
  // Setting entry 3 first also creates entries 0 to 2. They exist but hold no animation, so
  // drawing in those states has to cope with a null animation.
  button.set_state_animation(3, controls_test::flat_rectangle(10, 10, pure_red));
  for (unsigned state = 0; state < 3; ++state) {
    ASSERT_NE(button.state_animation(state), nullptr);
    EXPECT_EQ(button.state_animation(state)->animation, nullptr);
  }
  EXPECT_EQ(drawn_at(50, 50), 0u);
  move_cursor(50, 50);
  EXPECT_EQ(drawn_at(50, 50), 0u);
  button.disable();
  EXPECT_PRED2(near_colour, drawn_at(50, 50), pure_red);

  button.set_state_animation(3, nullptr);
  EXPECT_EQ(drawn_at(50, 50), 0u) << "an empty animation clears the entry";
}

TEST_F(Animated3dButtonTest, HalfAlphaBlendsHalfTheColour) {
  button.set_state_animation(0, controls_test::flat_rectangle(10, 10, white));
  // The full brightness is measured instead of taken as 255, so the test does not depend on how
  // exactly the rasteriser reproduces white.
  const int full = static_cast<int>(drawn_at(50, 50) & 0xFFu);
  button.set_state_animation(0, controls_test::flat_rectangle(10, 10, white), 1.0F, 0.5F);
  const int half = static_cast<int>(drawn_at(50, 50) & 0xFFu);
  // Half alpha is 127 of 255 once cut to a whole number. A full value of 255 gives 127, and the
  // tolerance of 2 covers rounding in the blend.
  EXPECT_NEAR(half, full * 127 / 255, 2);
}

// The clock moves only by advance_time; with the reset flag each state
// change starts the new state's animation from its beginning.
TEST_F(Animated3dButtonTest, TheClockRunsOnlyWhenAdvancedAndRestartsOnStateChangesWhenAsked) {
  button.advance_time(1.5F);
  // Moving onto the button changes its state, yet the clock keeps its 1.5 s because the reset flag
  // is off by default.
  move_cursor(50, 50);
  EXPECT_FLOAT_EQ(button.time(), 1.5F) << "no reset unless asked";
  button.reset_time();
  EXPECT_FLOAT_EQ(button.time(), 0.0F);

  button.set_reset_time_on_state_change(true);
  // The clock is moved off 0 before each state change, as otherwise a reset could not be told from
  // no change.
  button.advance_time(1.0F);
  press();
  EXPECT_FLOAT_EQ(button.time(), 0.0F) << "pressing";
  button.advance_time(1.0F);
  release();
  EXPECT_FLOAT_EQ(button.time(), 0.0F) << "releasing";
  button.advance_time(1.0F);
  move_cursor(300, 300);
  EXPECT_FLOAT_EQ(button.time(), 0.0F) << "leaving";
  button.advance_time(1.0F);
  move_cursor(50, 50);
  EXPECT_FLOAT_EQ(button.time(), 0.0F) << "the activated animation restarts";
}

// An animation with nothing drawn at time 0 has a flat box: it must not give
// an infinite or undefined drawing scale.
TEST_F(Animated3dButtonTest, AnAnimationWithAnEmptyBoxKeepsAFiniteLayout) {
  button.set_state_animation(0, character_test::clock(1.0F));
  const auto* entry = button.state_animation(0);
  ASSERT_NE(entry, nullptr);
  // Fitting divides the button's size by the box's, and a box of size 0 would make the scale
  // infinite and could turn x and y into NaN.
  EXPECT_TRUE(std::isfinite(entry->scale));
  EXPECT_TRUE(std::isfinite(entry->x));
  EXPECT_TRUE(std::isfinite(entry->y));
  EXPECT_EQ(drawn_at(50, 50), 0u);
}

}  // namespace
}  // namespace corva::tidewell::gui
