// Particle emitters described by nodes of the properties skin.

#include <gtest/gtest.h>

#include <memory>

#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;

class ParticleEmitters : public ToolkitTest {
 protected:
  ParticleEmitters() {
    // The path is relative: the host finds this picture under "data/sparkle.png".
    host.properties.set("fx/sparkle", "path", "sparkle.png");
    host.properties.set("fx/sparkle", "position", "30 40");
    host.properties.files["data/sparkle.png"] = spark;
    ParticleSettings& settings = host.properties.particles["fx/sparkle"];
    // At 1000 particles a second, an update of 0.01 s is due about ten, so the first particle
    // exists after a single short update.
    settings.rate = 1000;
    settings.duration = ParticleEmitter::endless;
    // A life of one second keeps the particles alive well past that update.
    settings.life_min = settings.life_max = 1.0F;
  }

  // Whether the emitter's first particle was born near the point (particles
  // start scattered a little about their emitter).
  static void ExpectBornNear(ParticleEmitter& emitter, float x, float y) {
    emitter.update(0.01F);
    // Particle 0 may be read only if there is one. The assertion leaves just this helper, and the
    // calling test goes on.
    ASSERT_GT(emitter.particle_count(), 0);
    EXPECT_NEAR(emitter.particle(0).position.x, x, 2.0F);
    EXPECT_NEAR(emitter.particle(0).position.y, y, 2.0F);
  }

  std::shared_ptr<Kite::Image> spark{display_test::MakeImage(2, 2, 0xFFFFFFFF).release()};
  ParticleManager manager;
};

TEST_F(ParticleEmitters, PlacedAtTheGivenOrTheSkinPosition) {
  // The given point wins over the "30 40" of the same skin node.
  ParticleEmitter* at = make_particle_emitter_at(manager, "fx/sparkle", {5, 6});
  ASSERT_NE(at, nullptr);
  ExpectBornNear(*at, 5.0F, 6.0F);
  ParticleEmitter* skin_placed = make_particle_emitter_at_skin_position(manager, "fx/sparkle");
  ASSERT_NE(skin_placed, nullptr);
  ExpectBornNear(*skin_placed, 30.0F, 40.0F);

  // This node has a picture and settings but no position, so its emitter is placed at the origin.
  host.properties.set("fx/unplaced", "path", "sparkle.png");
  host.properties.particles["fx/unplaced"] = host.properties.particles["fx/sparkle"];
  ParticleEmitter* unplaced = make_particle_emitter_at_skin_position(manager, "fx/unplaced");
  ASSERT_NE(unplaced, nullptr);
  ExpectBornNear(*unplaced, 0.0F, 0.0F);
  EXPECT_EQ(manager.emitter_count(), 3);
}

TEST_F(ParticleEmitters, NoEmitterWithoutImageOrRoom) {
  // Two ways to have no picture: here the path names a file the host doesn't have, and
  // "fx/no-path" below has no path at all.
  host.properties.set("fx/missing", "path", "gone.png");
  EXPECT_EQ(make_particle_emitter(manager, "fx/missing", {1.0F, 1.0F}), nullptr);
  EXPECT_EQ(make_particle_emitter(manager, "fx/no-path", {1.0F, 1.0F}), nullptr);
  // A refused emitter must not take up one of the manager's places.
  EXPECT_EQ(manager.emitter_count(), 0);
  for (int i = 0; i < ParticleManager::max_emitters; ++i) make_particle_emitter(manager, "fx/sparkle", {0.0F, 0.0F});
  EXPECT_EQ(manager.emitter_count(), ParticleManager::max_emitters);
  // The same node worked for each emitter before, so the null comes from the full manager alone.
  EXPECT_EQ(make_particle_emitter(manager, "fx/sparkle", {0.0F, 0.0F}), nullptr);
}

}  // namespace
