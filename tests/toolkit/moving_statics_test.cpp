// Controls that show an animation spot or particle emitters.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "corva/kite/gui/AnimationData.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/kite/screens/StaticAnimation.hpp"
#include "corva/kite/screens/StaticParticles.hpp"
#include "engine/Graphics.hpp"
#include "engine/Widget.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

class FrameBox : public AnimationFrameTable {
 public:
  FrameBox(int frames, int width, int height) {
    frame_size_ = {width, height};
    // The frames are all the same size and share one entry, so a test can tell them apart only by
    // their index.
    frames_.assign(static_cast<std::size_t>(frames), AnimationFrame{{0, 0}, {0, 0, width, height}});
  }
};

class MovingStatics : public ToolkitTest {
 protected:
  MovingStatics() {
    host.language.images["bar/fill"] = picture.get();
    // The frame table is found by the picture's address, so the image registered under the skin
    // path and this key have to be the same object.
    host.language.frame_tables[picture.get()] = std::make_shared<FrameBox>(2, 200, 100);
  }
  std::unique_ptr<Kite::MemoryImage> picture = display_test::MakeImage(200, 100, Argb(255, 0, 200, 0));
};

TEST_F(MovingStatics, AnimationFromAnIncompleteSkinStillShowsWhatItHas) {
  StaticAnimation none("bar/none");
  EXPECT_FALSE(none.has_animation());
  // What was read before the missing property is kept: the image is there, while the play time
  // stays 0.
  StaticAnimation fill("bar/fill");  // no "play_time": the loading stops after the image
  EXPECT_TRUE(fill.has_animation());
  EXPECT_FLOAT_EQ(fill.play_time(), 0.0F);
  fill.play();
  // With a play time of 0, half a second of playing must leave the first frame in place.
  fill.update(0.5F);
  EXPECT_EQ(fill.spot()->current_frame(), 0);

  host.language.set("bar/fill", "play_time", "1");
  host.language.set("bar/fill", "loop", "true");
  host.language.set("bar/fill", "additive", "true");
  // A new control is built because the properties were set after the first one had read its skin.
  StaticAnimation full("bar/fill");
  AnimationSpot copy;
  full.copy_to(copy);
  EXPECT_EQ(copy.image(), picture.get());
  EXPECT_TRUE(copy.is_loop());
  EXPECT_TRUE(copy.is_additive());
  EXPECT_FLOAT_EQ(copy.play_time(), 1.0F);
}

TEST_F(MovingStatics, ScaleKeepsTheBoxCornerAtTheOrigin) {
  StaticAnimation fill("bar/fill");
  fill.set_scale(0.5F);
  // The offset is size × (scale - 1) / 2, which puts the corner back at the origin when the box is
  // scaled about its centre: 200 × -0.5 / 2 = -50 and 100 × -0.5 / 2 = -25.
  EXPECT_EQ(fill.spot()->position(), corva::math::Point2<int>(-50, -25));
  fill.set_scale(2.0F);
  // The offset depends on the current scale alone: 200 × 1 / 2 = 100, with nothing left over from
  // the earlier 0.5.
  EXPECT_EQ(fill.spot()->position(), corva::math::Point2<int>(100, 50));
}

TEST_F(MovingStatics, ParticlesTakeNoMouseAndAdvanceThemselvesAtMostATenth) {
  JournalScreen root(*system, "R", journal);
  root.control().set_dimensions({160, 120});
  system->push_screen(root);
  system->calculate();
  StaticParticles particles(root.control());
  particles.set_dimensions({160, 120});
  EXPECT_NE(particles.widget().flagsModifier.remove & Kite::WidgetFlagMouse, 0) << "transparent to the mouse";

  auto spark = display_test::MakeImage(1, 1, 0xFFFFFFFF);
  ParticleSettings settings;
  settings.rate = 10;
  settings.duration = 10.0F;  // a timed run: its clock shows the time it was given
  ParticleEmitter* emitter = particles.add_emitter(spark.get(), settings, 5.0F, 5.0F);
  // The test stops here if the emitter was not taken, because its clock is read through this
  // pointer below.
  ASSERT_TRUE(particles.contains(emitter));
  particles.set_self_timed(true);
  particles.update(0.0F);
  // The clock is read just before the wait, so the difference covers only what the drawing adds.
  const float before = emitter->clock();
  // The wait is well over a tenth of a second, so the limit applies however late the thread wakes;
  // a slow machine can't change the result.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  auto canvas = display_test::MakeImage(16, 16, 0);
  Kite::Graphics g(canvas.get());
  // No update is called after the wait: a self-timed control advances its emitters when it is
  // drawn.
  particles.on_draw(g);
  EXPECT_NEAR(emitter->clock() - before, 0.1F, 1e-4F);
  particles.clear();
  // After clear the pointer is only looked up, not read through.
  EXPECT_FALSE(particles.contains(emitter));
}

}  // namespace
