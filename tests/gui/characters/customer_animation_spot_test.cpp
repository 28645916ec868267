// The two kinds of character spots: frames of an image and 3-D animations,
// timed, placed, faded and advanced alike.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animation/AnimationRender.hpp"
#include "gui/characters/character_fixtures.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/renderers/CustomerAnimation3dSpot.hpp"
#include "gui/renderers/CustomerAnimationSpot.hpp"

namespace {

using corva::kite::a3d::AnimationRender;
using corva::tidewell::gui::CustomerAnimation3dSpot;
using corva::tidewell::gui::CustomerAnimationSpot;

// The skins give the image its frame table.
class CustomerAnimationSpots : public loader_test::LoaderTest {
 protected:
  // Twelve frames at the nominal 15 per second.
  CustomerAnimationSpots() : frames(character_test::strip(12, 4, 4)) {
    image_spot.spot().set_animation(frames.get());
    // 12 frames at 15 per second last 0.8 seconds, the play time that the rate tests start from.
    image_spot.spot().set_play_time(12.0f / 15.0f);
    image_spot.spot().set_loop(true);
    render = std::make_shared<AnimationRender>();
    render->set_animation(character_test::clock(2.0f));
    animation_spot.set_render(render);
  }

  // The image spot gets only a raw pointer to this strip. Declared before the spot, the strip is
  // destroyed after it.
  std::shared_ptr<Kite::MemoryImage> frames;
  CustomerAnimationSpot image_spot;
  std::shared_ptr<AnimationRender> render;
  CustomerAnimation3dSpot animation_spot;
};

TEST_F(CustomerAnimationSpots, AnImageSpotsRateSetsItsPlayTimeAndIsReportedTruncated) {
  EXPECT_EQ(image_spot.fps(), 15);
  image_spot.set_fps(24);
  EXPECT_FLOAT_EQ(image_spot.play_time(), 0.5f);
  EXPECT_EQ(image_spot.fps(), 24);
  // 12 frames / 0.501 s is about 23.95 per second, which truncation reports as 23 where rounding
  // would give 24.
  image_spot.spot().set_play_time(0.501f);
  EXPECT_EQ(image_spot.fps(), 23) << "a hair longer than frames / 24";
}

TEST_F(CustomerAnimationSpots, ARateOfZeroHoldsTheFrameAndKeepsAFinitePlayTime) {
  image_spot.play();
  image_spot.update(0.15f);
  // The frame is read back, not assumed, because the check is only that it stays put while the
  // rate is zero.
  const int frame = image_spot.spot().current_frame();
  image_spot.set_fps(0);
  EXPECT_TRUE(std::isfinite(image_spot.play_time()));
  // A play time computed as 12 / 0 would be infinite, so the 0.8 seconds set before must survive.
  EXPECT_FLOAT_EQ(image_spot.play_time(), 0.8f);
  EXPECT_EQ(image_spot.fps(), 0);
  image_spot.update(0.3f);
  EXPECT_EQ(image_spot.spot().current_frame(), frame);
  image_spot.set_fps(15);
  // With the held time left out, the spot has run 0.45 of its 0.8 seconds, so it cannot have
  // looped round to the held frame.
  image_spot.update(0.3f);
  EXPECT_NE(image_spot.spot().current_frame(), frame) << "a rate again lets it run";

  animation_spot.play();
  animation_spot.set_fps(0);
  animation_spot.update(1.0f);
  EXPECT_FLOAT_EQ(render->time(), 0.0f);
  EXPECT_EQ(animation_spot.fps(), 0);
}

TEST_F(CustomerAnimationSpots, AnImageSpotRestartsOnPlayAndRewindsOnStop) {
  image_spot.play();
  image_spot.update(0.3f);
  EXPECT_GT(image_spot.spot().current_frame(), 0);
  image_spot.stop();
  EXPECT_EQ(image_spot.spot().current_frame(), 0);
  image_spot.play();
  image_spot.update(0.3f);
  // Playing again without a stop in between must also go back to frame 0.
  image_spot.play();
  EXPECT_EQ(image_spot.spot().current_frame(), 0);
}

TEST_F(CustomerAnimationSpots, AnAnimationSpotRunsAtItsSpeedOnlyWhilePlayingAndKeepsItsTime) {
  EXPECT_EQ(animation_spot.fps(), 15);
  EXPECT_FLOAT_EQ(animation_spot.play_time(), 2.0f);
  animation_spot.update(0.5f);
  EXPECT_FLOAT_EQ(render->time(), 0.0f) << "idle until played";
  animation_spot.play();
  animation_spot.set_fps(30);
  // The speed is relative to the nominal 15 per second, so 30 gives 2, and the update of 0.25 s
  // below moves the render by 0.5 s.
  EXPECT_FLOAT_EQ(animation_spot.speed(), 2.0f);
  EXPECT_EQ(animation_spot.fps(), 30);
  animation_spot.update(0.25f);
  EXPECT_FLOAT_EQ(render->time(), 0.5f);
  animation_spot.stop();
  animation_spot.update(0.25f);
  EXPECT_FLOAT_EQ(render->time(), 0.5f);
  animation_spot.play();
  animation_spot.update(0.25f);
  EXPECT_FLOAT_EQ(render->time(), 1.0f) << "stop and play go on from where it stopped";
}

TEST_F(CustomerAnimationSpots, PlacingAndFadingBothKinds) {
  // The clock has nothing to draw, so the triangle takes its place to give the spot bounds.
  render->set_animation(character_test::triangle());
  // The flipped triangle spans x 0 to 10 and y -20 to 0. At (30, 40), less half a pixel, that is
  // 29.5, 19.5, 39.5, 39.5 before truncation.
  animation_spot.set_position({30, 40});
  EXPECT_EQ(render->position(), (corva::math::Point2<float>(30.0f, 40.0f)));
  // The triangle with y flipped, half a pixel up and left, truncated.
  EXPECT_EQ(animation_spot.bounds(), (corva::math::Rectangle2<int>(29, 19, 39, 39)));
  // Half of 255 is 127.5, so the two kinds of spot end one step apart: 127 here and 128 for the
  // image spot.
  animation_spot.set_alpha(0.5f);
  EXPECT_EQ(render->color().alpha, 127) << "truncated";
  EXPECT_EQ(render->color().red, 255);
  image_spot.set_alpha(0.5f);
  EXPECT_EQ(image_spot.spot().color().alpha, 128) << "rounded";

  image_spot.set_position({7, 9});
  image_spot.play();
  image_spot.update(0.0f);
  // The bounds cover one 4 by 4 frame, not the 48 pixel wide strip.
  EXPECT_EQ(image_spot.bounds(), (corva::math::Rectangle2<int>(7, 9, 11, 13)));
}

}  // namespace
