// Particles: emission rates and carry, lifetimes, the manager's fixed
// sub-steps and slots, moving emitters, the settings file, and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "corva/kite/particles/ParticleManager.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "layer_pictures.hpp"
#include "platform/crt_random.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::ParticleEmitter;
using corva::kite::ParticleManager;
using corva::kite::ParticleSettings;

// The manager advances in steps of this length, so tests that step an emitter directly use it too
// and get the same timing.
constexpr float sub_step = ParticleManager::sub_step;

// Particles that live long enough to be counted, emitted without motion.
ParticleSettings steady(int rate, float duration = -1) {
  ParticleSettings s;
  s.rate = rate;
  s.duration = duration;
  // A life of 100 s outlasts the time these tests simulate, so particle_count() is the number
  // emitted so far. Tests that need deaths set a shorter life.
  s.life_min = s.life_max = 100;
  s.size_start = s.size_end = 1;
  for (float& c : s.color_start) c = 1;
  for (float& c : s.color_end) c = 1;
  return s;
}

// Counts from one: a particle emitted by the very first step gives 1. The limit of 1000 steps,
// about ten seconds, ends the loop with -1 for an emitter that never emits.
int steps_until_first(ParticleEmitter& emitter) {
  for (int step = 1; step <= 1000; ++step) {
    emitter.step(sub_step);
    if (emitter.particle_count() > 0) return step;
  }
  return -1;
}

TEST(ParticleEmitter, EmitsAtItsRateWithTheFractionCarried) {
  struct Case {
    int rate;
    int after_one_second;
    int first_step;
  };
  // The sub-step is a hair below 0.01 s, so a rate of 30 comes one particle short.
  for (const Case& c : {Case{50, 50, 2}, Case{100, 100, 1}, Case{30, 29, 4}}) {
    // Each step adds rate times sub-step and keeps the part below one. At rate 50 that is half a
    // particle, so the first comes on step 2; at rate 30 the sum runs 0.3, 0.6, 0.9, 1.2 and
    // passes one on step 4.
    ParticleEmitter counted(steady(c.rate), nullptr, 0);
    counted.start(0, 0);
    for (int i = 0; i < 100; ++i) counted.step(sub_step);
    EXPECT_EQ(counted.particle_count(), c.after_one_second) << "rate " << c.rate;

    ParticleEmitter first(steady(c.rate), nullptr, 0);
    first.start(0, 0);
    EXPECT_EQ(steps_until_first(first), c.first_step) << "rate " << c.rate;
  }
}

TEST(ParticleEmitter, NeverHoldsMoreThanItsCapacity) {
  // This rate asks for about 1000 particles in one step, enough to fill the emitter at once. The
  // second step checks that a full emitter drops new particles instead of growing.
  ParticleEmitter emitter(steady(100000), nullptr, 0);
  emitter.start(0, 0);
  emitter.step(sub_step);
  EXPECT_EQ(emitter.particle_count(), ParticleEmitter::max_particles);
  emitter.step(sub_step);
  EXPECT_EQ(emitter.particle_count(), ParticleEmitter::max_particles);
}

TEST(ParticleEmitter, EmissionEndsWhenTheClockPassesTheDurationAndSizeReachesItsEndAtDeath) {
  // The duration is half a sub-step. The clock advances before emission, so even the first step
  // finds the duration over.
  ParticleSettings s = steady(100, 0.005f);
  s.life_min = s.life_max = 1;
  s.size_start = 1;
  s.size_end = 0;
  ParticleEmitter emitter(s, nullptr, 0);
  emitter.start(0, 0);
  emitter.step(sub_step);  // the clock passes the duration: nothing emitted
  EXPECT_EQ(emitter.particle_count(), 0);

  s.duration = -1;
  ParticleEmitter one(s, nullptr, 0);
  one.start(0, 0);
  one.step(sub_step);
  // Stopping with false ends emission but leaves the live particle, which can then be followed
  // alone through its whole life.
  one.stop(false);
  ASSERT_EQ(one.particle_count(), 1);
  // The step that emits a particle does not age it: 50 further steps make it 0.5 s old out of 1 s,
  // so its size is halfway from 1 to 0.
  for (int i = 0; i < 50; ++i) one.step(sub_step);
  EXPECT_NEAR(one.particle(0).size, 0.5f, 1e-4);
  // Now 99 steps old, about 0.99 s, the particle must still be there with a little size left.
  for (int i = 0; i < 49; ++i) one.step(sub_step);
  EXPECT_EQ(one.particle_count(), 1);
  EXPECT_GT(one.particle(0).size, 0.0f);
  // Two steps rather than one, because 100 sub-steps fall a hair short of a full second and could
  // leave the particle just alive.
  one.step(sub_step);
  one.step(sub_step);
  EXPECT_EQ(one.particle_count(), 0);
}

TEST(ParticleEmitter, StepRateStepsOncePerPeriodAtMost) {
  ParticleEmitter emitter(steady(100), nullptr, 50);  // a period of 0.02 s
  emitter.start(0, 0);
  // Half a period only accumulates. The second half completes it, and one step of 0.02 s at rate
  // 100 emits two particles. The later 0.1 s holds five periods, yet only two more particles
  // appear.
  emitter.update(0.01f);
  EXPECT_EQ(emitter.particle_count(), 0);
  emitter.update(0.01f);
  EXPECT_EQ(emitter.particle_count(), 2);  // one step of the whole period
  emitter.update(0.1f);                    // still one step; the rest is dropped
  EXPECT_EQ(emitter.particle_count(), 4);
}

TEST(ParticleEmitter, MovingSpreadsNewParticlesOrCarriesTheLiveOnes) {
  // About 100 particles in a single step, enough to show how they are spread along the emitter's
  // path.
  ParticleSettings s = steady(10000);
  ParticleEmitter emitter(s, nullptr, 0);
  emitter.start(0, 0);
  // With false the live particles stay where they are, and the next step places its new ones
  // between the old and the new position.
  emitter.set_position(100, 0, false);
  emitter.step(sub_step);
  float min_x = 1e9f, max_x = -1e9f;
  for (int i = 0; i < emitter.particle_count(); ++i) {
    min_x = std::min(min_x, emitter.particle(i).position.x);
    max_x = std::max(max_x, emitter.particle(i).position.x);
  }
  EXPECT_LT(min_x, 10.0f);  // along the whole way from 0 to 100
  EXPECT_GT(max_x, 90.0f);

  const float first_x = emitter.particle(0).position.x;
  const float first_y = emitter.particle(0).position.y;
  // With true the live particles shift by the emitter's own move, here 130 - 100 = 30 and 40 - 0 =
  // 40. No step runs in between, so nothing else can change their positions.
  emitter.set_position(130, 40, true);
  EXPECT_FLOAT_EQ(emitter.particle(0).position.x, first_x + 30);
  EXPECT_FLOAT_EQ(emitter.particle(0).position.y, first_y + 40);
}

TEST(ParticleEmitter, FollowingAnUnmovedEmitterEmitsDirectionZeroToTheRight) {
  ParticleSettings s = steady(100);
  // The emitter has not moved, so there is no movement to take a direction from; the angle falls
  // back to zero, which points right here. Equal speed limits remove the random part.
  s.follow_movement = 1;
  s.speed_min = s.speed_max = 1;
  ParticleEmitter emitter(s, nullptr, 0);
  emitter.start(0, 0);
  emitter.step(sub_step);
  ASSERT_EQ(emitter.particle_count(), 1);
  EXPECT_NEAR(emitter.particle(0).velocity.x, 1.0f, 1e-6);
  EXPECT_NEAR(emitter.particle(0).velocity.y, 0.0f, 1e-6);

  s.follow_movement = 0;  // direction 0 points up otherwise
  ParticleEmitter upwards(s, nullptr, 0);
  upwards.start(0, 0);
  upwards.step(sub_step);
  EXPECT_NEAR(upwards.particle(0).velocity.y, -1.0f, 1e-6);
}

TEST(ParticleEmitter, RadialAccelerationOfAParticleOnTheEmitterStaysZero) {
  ParticleSettings s = steady(100);
  s.radial_min = s.radial_max = 5;
  s.tangential_min = s.tangential_max = 5;
  ParticleEmitter emitter(s, nullptr, 0);
  emitter.start(0, 0);
  emitter.step(sub_step);
  emitter.stop(false);
  // Puts the emitter exactly on the particle, so the vector between them has no length. Dividing
  // by that length would give NaN; both accelerations must come out as zero instead. Emission was
  // stopped first so that particle 0 remains the one under test.
  emitter.set_position(emitter.particle(0).position.x, emitter.particle(0).position.y, false);
  emitter.step(sub_step);
  EXPECT_FALSE(std::isnan(emitter.particle(0).position.x));
  EXPECT_FLOAT_EQ(emitter.particle(0).velocity.x, 0.0f);
}

TEST(ParticleManager, StepsInFixedSubStepsOfAtMostOneSecond) {
  struct Case {
    float first, second;
    int particles;
  };
  // Rate 100: one particle per sub-step.
  for (const Case& c : {Case{5.0f, 0, 100}, Case{0.005f, 0, 0}, Case{0.005f, 0.005f, 1}, Case{0.025f, 0, 2}}) {
    ParticleManager manager;
    // The manager starts the emitter itself; no start() call is needed before updating.
    ParticleEmitter* emitter = manager.add_emitter(nullptr, steady(100), 0, 0);
    manager.update(c.first);
    manager.update(c.second);
    EXPECT_EQ(emitter->particle_count(), c.particles) << c.first << " then " << c.second;
  }
}

TEST(ParticleManager, DeletesAnEmitterOnceItStoppedAndItsLastParticleDied) {
  ParticleManager manager;
  ParticleSettings s = steady(100, 2);
  s.life_min = s.life_max = 0.5f;
  ParticleEmitter* finite = manager.add_emitter(nullptr, s, 0, 0);
  ParticleEmitter* endless = manager.add_emitter(nullptr, steady(100), 0, 0);
  // About 1.95 s, just under the duration of 2 s, so the clock still runs. Ten more steps pass the
  // end, while particles up to 0.5 s old keep the emitter in the manager.
  for (int i = 0; i < 195; ++i) manager.update(sub_step);
  EXPECT_GE(finite->clock(), 0.0f);
  for (int i = 0; i < 10; ++i) manager.update(sub_step);
  ASSERT_TRUE(manager.contains(finite));
  EXPECT_EQ(finite->clock(), ParticleEmitter::stopped);
  EXPECT_GT(finite->particle_count(), 0);
  // Longer than the 0.5 s life, so the last particle dies and the emitter is deleted. From here on
  // the pointer finite may only be compared, not followed.
  manager.update(0.6f);
  EXPECT_FALSE(manager.contains(finite));
  EXPECT_TRUE(manager.contains(endless));  // moved into the freed slot, still stepping
  EXPECT_EQ(manager.emitter_count(), 1);

  // Stopping with true also drops the live particles. They would otherwise live for 100 s and keep
  // the emitter in its slot; now one update removes it.
  endless->stop(true);
  manager.update(sub_step);
  EXPECT_FALSE(manager.has_emitters());
}

TEST(ParticleManager, HoldsAHundredEmitters) {
  ParticleManager manager;
  for (int i = 0; i < ParticleManager::max_emitters; ++i) ASSERT_NE(manager.add_emitter(nullptr, steady(1), 0, 0), nullptr);
  // A full manager answers with a null pointer, so callers must check before using the result.
  // Clearing makes the slots usable again.
  EXPECT_EQ(manager.add_emitter(nullptr, steady(1), 0, 0), nullptr);
  EXPECT_EQ(manager.emitter_count(), ParticleManager::max_emitters);
  manager.clear();
  EXPECT_FALSE(manager.has_emitters());
  EXPECT_NE(manager.add_emitter(nullptr, steady(1), 0, 0), nullptr);
}

// A settings record as a file holds it.
std::string settings_file(std::uint32_t flags, float speed, float gravity) {
  // Values not written below stay zero, among them the end colour, which the reading test relies
  // on.
  std::string bytes(ParticleSettings::file_size, '\0');
  const auto put = [&bytes](std::size_t offset, const void* value) { std::memcpy(&bytes[offset], value, 4); };
  put(0, &flags);
  const std::int32_t rate = 100;
  put(4, &rate);
  const float duration = -1, life = 100, one = 1;
  put(8, &duration);
  put(12, &life);
  put(16, &life);
  put(32, &speed);
  put(36, &speed);
  put(40, &gravity);
  put(44, &gravity);
  // Four floats from offset 88, the start colour, all set to one.
  for (std::size_t c = 0; c < 4; ++c) put(88 + 4 * c, &one);
  bytes[28] = 1;
  return bytes;
}

TEST(ParticleSettingsFile, SpeedsAndAccelerationsAreReadPerStep) {
  test_support::TempFolder folder;
  test_support::write_file(folder.file("spark.psi"), settings_file(ParticleSettings::normal_blending, 100, 250));
  const ParticleSettings s = corva::kite::load_particle_settings(folder.file("spark.psi"));
  EXPECT_EQ(s.flags, ParticleSettings::normal_blending);
  EXPECT_EQ(s.rate, 100);
  EXPECT_EQ(s.duration, -1);
  EXPECT_FLOAT_EQ(s.speed_min, 1.0f);  // 100 pixels per second: one per step
  // Gravity is divided by 100 just once, like the speed: 250 becomes 2.5.
  EXPECT_FLOAT_EQ(s.gravity_max, 2.5f);
  EXPECT_EQ(s.follow_movement, 1);
  EXPECT_EQ(s.color_start[3], 1.0f);
  EXPECT_EQ(s.color_end[3], 0.0f);

  ParticleManager manager;
  EXPECT_FALSE(manager.add_emitter(nullptr, s, 0, 0)->is_additive());
  // Additive blending is the default; only the flag normal_blending turns it off.
  EXPECT_TRUE(manager.add_emitter(nullptr, ParticleSettings{}, 0, 0)->is_additive());
}

TEST(ParticleSettingsFile, MissingOrShortFilesGiveAnInvisibleRecord) {
  test_support::TempFolder folder;
  // The values that settings_file sets end at byte 103, so they all survive the cut to 127 bytes.
  // The zero rate below therefore shows that a short record is dropped whole, not used as far as
  // it goes.
  test_support::write_file(folder.file("short.psi"), settings_file(0, 100, 0).substr(0, 127));
  for (const std::string& name : {std::string("missing.psi"), std::string("short.psi")}) {
    const ParticleSettings s = corva::kite::load_particle_settings(folder.file(name));
    EXPECT_EQ(s.rate, 0) << name;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(s.color_start[c] + s.color_end[c], 0.0f) << name;
  }
}

// A soft round spark, 7 by 7 pixels.
std::unique_ptr<Kite::MemoryImage> spark() {
  return layer_media_test::make_image(7, 7, [](int x, int y) {
    const int d = std::abs(x - 3) + std::abs(y - 3);
    // Alpha falls by 50 per pixel of distance: 255 in the centre, 55 at distance 4. The corners
    // lie at distance 6, where 255 - 300 would wrap round as an unsigned number, so they are cut
    // to zero first.
    const std::uint32_t alpha = d > 4 ? 0 : 255 - 50 * static_cast<std::uint32_t>(d);
    return alpha << 24 | 0xFFFFFF;
  });
}

TEST(ParticleDrawing, FountainsDrawnAdditiveAndNormal) {
  // Emission draws random numbers, so the golden picture depends on this seed and on the order in
  // which the emitters are added and stepped.
  platform::crt_srand(1);
  auto screen = layer_media_test::make_filled(96, 64, 0xFF102040);
  auto image = spark();
  ParticleSettings fountain = steady(40);
  fountain.life_min = 0.6f;
  fountain.life_max = 1.0f;
  fountain.spread = 0.8f;
  fountain.speed_min = 1.0f;
  fountain.speed_max = 1.5f;
  fountain.gravity_min = fountain.gravity_max = 2.0f;
  fountain.spin_start = fountain.spin_end = 2.0f;
  const float start[4] = {1.0f, 0.9f, 0.3f, 1.0f}, end[4] = {1.0f, 0.2f, 0.1f, 0.0f};
  std::copy(start, start + 4, fountain.color_start);
  std::copy(end, end + 4, fountain.color_end);
  ParticleSettings normal = fountain;
  normal.flags = ParticleSettings::normal_blending;

  ParticleManager manager;
  manager.add_emitter(image.get(), fountain, 24, 56);
  manager.add_emitter(image.get(), normal, 72, 56);
  // Half a second is less than the shortest life of 0.6 s, so no particle has died yet when the
  // picture is drawn.
  manager.update(0.5f);

  Kite::Graphics g(screen.get());
  g.SetColor(Kite::Color(1, 2, 3, 4));
  manager.draw(&g);
  EXPECT_EQ(g.GetColor(), Kite::Color(1, 2, 3, 4));  // the context's state comes back
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_EQ(layer_media_test::compare_with_golden("particles_fountains", *screen), "");
}

// The width of what was drawn on the ground colour.
int drawn_width(Kite::MemoryImage& screen, std::uint32_t ground) {
  // Starting values that any differing pixel replaces. If nothing was drawn they remain, and the
  // result is minus the screen's width, not zero.
  int left = screen.GetWidth(), right = -1;
  for (int y = 0; y < screen.GetHeight(); ++y)
    for (int x = 0; x < screen.GetWidth(); ++x)
      if (screen.GetBits()[y * screen.GetWidth() + x] != ground) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left + 1;
}

// An application whose display draws through the 3-D device.
struct Accelerated : Kite::KiteAppBase {
  bool Is3DAccelerated() override { return true; }
};

TEST(ParticleDrawing, OnlyThe3dPathScalesParticlesBySize) {
  auto image = spark();
  ParticleSettings big = steady(100);
  big.size_start = big.size_end = 3;
  big.flags = ParticleSettings::normal_blending;
  const auto width_drawn = [&] {
    ParticleManager manager;
    // Rate 100 gives one particle in one step, so the width measured is that of a single image.
    manager.add_emitter(image.get(), big, 32, 32)->step(sub_step);
    auto screen = layer_media_test::make_filled(64, 64, 0xFF000000);
    Kite::Graphics g(screen.get());
    manager.draw(&g);
    return drawn_width(*screen, 0xFF000000);
  };
  EXPECT_LE(width_drawn(), 7);  // the software path draws the image's own size
  // The application is not handed to the drawing code; its existence alone switches the path. The
  // software measurement must therefore come before this line.
  Accelerated app;
  Kite::InitRasterTable();  // as the application's start does: the transformed draw rasterises
  // Scaled by 3 the 7-pixel image would cover about 21 pixels; the lower bound leaves room for how
  // the edges are rasterised.
  EXPECT_GE(width_drawn(), 15);
}

}  // namespace
