// The frame animation spot: its clock, frame choice, copies and drawing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/gui/AnimationData.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

// Frames of the given size side by side in the image, each at its box's origin.
class StripFrames : public AnimationFrameTable {
 public:
  // Rectangles hold left, top, right and bottom. Two 4 × 4 frames give {0, 0, 4, 4} and {4, 0, 8,
  // 4}. A count of 0 leaves the list empty but still sets the frame size.
  StripFrames(int count, int width, int height, corva::math::Point2<int> offset = {}) {
    frame_size_ = {width, height};
    for (int i = 0; i < count; ++i) {
      frames_.push_back({offset, {i * width, 0, (i + 1) * width, height}});
    }
  }
};

class AnimationSpots : public ToolkitTest {
 protected:
  // The strip is registered twice: its frame table under the image's address and the image under
  // the skin name. A play time of 0.2 over two frames gives each 0.1.
  AnimationSpots() {
    // Two 4 × 4 frames: red with a white top-left pixel, then blue.
    std::vector<std::uint32_t> pixels(8 * 4, Argb(255, 220, 0, 0));
    for (int y = 0; y < 4; ++y)
      for (int x = 4; x < 8; ++x) pixels[static_cast<std::size_t>(y * 8 + x)] = Argb(255, 0, 0, 220);
    // The single white corner makes the frame asymmetric, so a mirrored drawing differs from a
    // plain one.
    pixels[0] = Argb(255, 255, 255, 255);
    strip = display_test::MakeImage(8, 4, pixels);
    host.language.frame_tables[strip.get()] = std::make_shared<StripFrames>(2, 4, 4);
    host.language.images["fx/strip"] = strip.get();
    host.language.set("fx/strip", "position", "3 4");
    host.language.set("fx/strip", "play_time", "0.2");
  }

  // The host keeps this image's raw address as key and value, so the image has to stay alive while
  // a spot may look it up.
  std::unique_ptr<Kite::MemoryImage> strip;
};

TEST_F(AnimationSpots, ClockPicksFramesAndStopsOrLoopsAtTheEnd) {
  AnimationSpot spot;
  load_animation_spot(spot, "fx/strip");
  EXPECT_EQ(spot.position(), corva::math::Point2<int>(3, 4));
  EXPECT_EQ(spot.dimensions(), corva::math::Dimensions2<int>(4, 4)) << "the frame box";
  spot.play();
  // The steps add up to 0.05, 0.11, 0.20 and 0.21. Frame 1 begins at 0.1 and is still shown at
  // 0.20. Only 0.21 passes the end, which stops the spot and returns it to frame 0, and that
  // counts as a change.
  const struct {
    float dt;
    bool changed;
    int frame;
    bool playing;
  } forward_steps[] = {{0.05F, false, 0, true}, {0.06F, true, 1, true}, {0.09F, false, 1, true},
                       {0.01F, true, 0, false}};
  for (const auto& step : forward_steps) {
    EXPECT_EQ(spot.update(step.dt), step.changed);
    EXPECT_EQ(spot.current_frame(), step.frame);
    EXPECT_EQ(spot.is_playing(), step.playing);
  }

  spot.set_loop(true);
  spot.play();
  // 0.25 passes the end by 0.05; carrying the remainder over would give 0.05 instead of 0.
  spot.update(0.25F);
  EXPECT_FLOAT_EQ(spot.time(), 0.0F) << "a loop restarts at 0, dropping the overshoot";
  spot.set_direction(AnimationSpot::backward);
  // From 0, a step back of 0.01 goes below the start and wraps to 0.2, not to 0.19.
  spot.update(0.01F);
  EXPECT_FLOAT_EQ(spot.time(), 0.2F) << "backwards a loop restarts at the play time";
  spot.pause();
  // One second is five times the play time, so a clock that still ran while paused would show
  // here.
  EXPECT_FALSE(spot.update(1.0F));
  spot.resume();
  // The setter accepts any number and the update is what throws. This call stands outside the try
  // block, so an exception from it would fail the test.
  spot.set_direction(7);
  try {
    spot.update(0.01F);
    FAIL() << "an unknown direction played";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("NOT IMPLEMENTED"), std::string::npos);
  }
}

TEST_F(AnimationSpots, ATableWithoutFramesDrawsNothing) {
  auto empty = display_test::MakeImage(4, 4, Argb(255, 9, 9, 9));
  host.language.frame_tables[empty.get()] = std::make_shared<StripFrames>(0, 4, 4);
  AnimationSpot spot;
  spot.set_animation(empty.get());
  spot.set_play_time(1.0F);
  spot.play();
  // Half of the play time has passed, so the spot is in mid-play when it has to choose among zero
  // frames.
  spot.update(0.5F);
  auto canvas = display_test::MakeImage(8, 8, 0);
  Kite::Graphics g(canvas.get());
  spot.draw(&g);
  EXPECT_EQ(display_test::Pixels(*canvas), std::vector<std::uint32_t>(64, 0));
  // The bounds are empty although the table still reports a 4 × 4 frame size.
  EXPECT_EQ(spot.bounds(), (corva::math::Rectangle2<float>{}));
}

// A damaged table's edges, offsets and box may be any int: the frame's size,
// flip and place once overflowed. Frames outside the image or out of reach
// are not drawn; the others still are.
class FarFrames : public AnimationFrameTable {
 public:
  explicit FarFrames(corva::math::Point2<int> box) {
    frame_size_ = box;
    // The width, INT32_MAX - INT32_MIN, does not fit in an int.
    frames_.push_back({{0, 0}, {INT32_MIN, 0, INT32_MAX, 4}});  // edges beyond the image
    frames_.push_back({{INT32_MAX, 0}, {0, 0, 4, 4}});          // an offset out of reach
    // The one well-formed frame: the blue half of the strip. It shows that bad neighbours do not
    // stop a good frame from being drawn.
    frames_.push_back({{0, 0}, {4, 0, 8, 4}});
  }
};

TEST_F(AnimationSpots, FramesOutsideTheImageOrOutOfReachAreNotDrawn) {
  for (const corva::math::Point2<int> box : {corva::math::Point2<int>{4, 4}, corva::math::Point2<int>{INT32_MIN, 4}}) {
    // Replaces the fixture's table for the same image before the spot is given that image.
    host.language.frame_tables[strip.get()] = std::make_shared<FarFrames>(box);
    AnimationSpot spot;
    spot.set_animation(strip.get());
    // Three frames over three seconds last one second each, so the times 0.5, 1.5 and 2.5 fall in
    // the middle of frames 0, 1 and 2.
    spot.set_play_time(3.0F);
    spot.set_position({2, 2});
    spot.play();
    EXPECT_EQ(spot.source_rect(), Kite::Rect(INT32_MIN, 0, INT32_MAX, 4)) << "held at the int range";
    std::vector<bool> drawn;
    for (const bool mirrored : {false, true}) {
      spot.set_mirrored(mirrored);
      for (const float time : {0.5F, 1.5F, 2.5F}) {
        // A fresh, fully clear canvas for each drawing, so a pixel left by an earlier frame cannot
        // count for a later one.
        auto canvas = display_test::MakeImage(8, 8, 0);
        Kite::Graphics g(canvas.get());
        spot.set_time(time);
        spot.draw(&g);
        // At (2, 2) a 4 × 4 box covers pixels 2 to 5, so (3, 3) is inside it plain or mirrored.
        // Any value other than 0 there means the frame was drawn.
        drawn.push_back(canvas->GetBits()[3 * 8 + 3] != 0);
      }
    }
    const bool last = box.x == 4;  // only with a box within reach
    // The order is three plain drawings, then three mirrored ones, so frame 2 is the third and the
    // sixth entry.
    EXPECT_EQ(drawn, (std::vector<bool>{false, false, last, false, false, last})) << box.x;
  }
}

TEST_F(AnimationSpots, CopiesTakeTheAnimationButNotMirroringOrColour) {
  AnimationSpot spot;
  load_animation_spot(spot, "fx/strip");
  spot.set_exact_position(2.75F, 1.5F);
  spot.set_alpha(0.5F);
  // Passes the current alpha back in, because a colour carries its own alpha and would otherwise
  // replace the 0.5 set just before.
  spot.set_color(Kite::Color(10, 20, 30, spot.color().alpha));
  spot.set_mirrored(true);
  spot.set_additive(true);
  // The clone comes back as a raw pointer that the caller owns, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<AnimationSpot> copy(spot.clone());
  EXPECT_EQ(copy->exact_position(), (corva::math::Point2<float>(2.75F, 1.5F)));
  // White shows that the tint was not copied, while 128 shows that the alpha of 0.5 was.
  EXPECT_EQ(copy->color().ToARGB(), Kite::Color(255, 255, 255, 128).ToARGB());
  EXPECT_FLOAT_EQ(copy->play_time(), 0.2F);
  EXPECT_TRUE(copy->is_additive());
  spot.set_alpha(1.0F);
  EXPECT_EQ(spot.alpha(), 1.0F);
  spot.set_position({5, 5});
  EXPECT_EQ(spot.exact_position(), (corva::math::Point2<float>(5.0F, 5.0F))) << "a move drops the remainder";
}

TEST_F(AnimationSpots, DrawsPlainMirroredScaledAndStoppedFrames) {
  auto canvas = display_test::MakeImage(40, 12, Argb(255, 0, 40, 0));
  Kite::Graphics g(canvas.get());
  AnimationSpot plain;
  load_animation_spot(plain, "fx/strip");
  plain.set_position({1, 1});
  plain.play();
  plain.draw(&g);
  AnimationSpot mirrored;
  load_animation_spot(mirrored, "fx/strip");
  mirrored.set_position({8, 1});
  mirrored.set_mirrored(true);
  mirrored.play();
  mirrored.draw(&g);
  AnimationSpot scaled;
  load_animation_spot(scaled, "fx/strip");
  scaled.set_position({18, 2});
  scaled.set_scale(2.0F);
  scaled.play();
  // 0.15 is past the 0.1 at which frame 1 begins, so the scaled spot shows the blue frame.
  scaled.update(0.15F);
  scaled.draw(&g);
  AnimationSpot stopped;
  load_animation_spot(stopped, "fx/strip");
  stopped.set_position({30, 1});
  stopped.play();
  stopped.stop();
  stopped.draw(&g);  // hidden while stopped
  stopped.set_hidden_when_stopped(false);
  stopped.set_position({30, 7});
  stopped.draw(&g);
  EXPECT_EQ(display_test::CompareWithGolden("animation_spot_frames", *canvas, "toolkit"), "");
  // The unscaled box runs from (18, 2) to (22, 6) with its centre at (20, 4). Doubled, it reaches
  // 4 to each side: 16 to 24 and 0 to 8.
  const corva::math::Rectangle2<float> box = scaled.bounds();
  EXPECT_EQ(box, (corva::math::Rectangle2<float>{16.0F, 0.0F, 24.0F, 8.0F})) << "scaled about the box centre";
}

TEST_F(AnimationSpots, ATransformCarriesTheFrameAsAMoveWould) {
  auto moved = display_test::MakeImage(16, 12, Argb(255, 0, 40, 0));
  auto transformed = display_test::MakeImage(16, 12, Argb(255, 0, 40, 0));
  AnimationSpot spot;
  load_animation_spot(spot, "fx/strip");
  spot.play();
  spot.set_position({6, 4});
  Kite::Graphics on_moved(moved.get());
  spot.draw(&on_moved);
  corva::math::Matrix4 shift = corva::math::Matrix4::identity();
  shift.translate({5.0F, 3.0F, 0.0F});
  // The position (1, 1) plus the shift (5, 3) gives (6, 4), where the first drawing was made.
  spot.set_position({1, 1});
  spot.set_transform(shift);
  Kite::Graphics on_transformed(transformed.get());
  spot.draw(&on_transformed);
  // The transformed frame goes through the triangle rasteriser, whose
  // modulation by white takes up to two steps off a channel.
  const std::vector<std::uint32_t> expected = display_test::Pixels(*moved);
  const std::vector<std::uint32_t> actual = display_test::Pixels(*transformed);
  // Compares the four 8-bit channels of each pixel one by one. The canvas is 16 wide, so i % 16
  // and i / 16 name the column and row.
  for (std::size_t i = 0; i < expected.size(); ++i)
    for (int shift_bits = 0; shift_bits < 32; shift_bits += 8)
      EXPECT_LE(std::abs(static_cast<int>((expected[i] >> shift_bits) & 0xFF) -
                         static_cast<int>((actual[i] >> shift_bits) & 0xFF)),
                2)
          << "pixel " << i % 16 << ", " << i / 16;
}
}  // namespace
