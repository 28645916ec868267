// A frame of particles: ten emitters of 500 particles each (5,000 in all),
// stepped by 1/60 s and drawn as additive, tinted copies of an 8 × 8 spark on
// a 1024 × 768 screen, against pixman compositing the same 5,000 copies at the
// same places: a solid source of each particle's colour (premultiplied)
// through the spark's alpha as an a8 mask, with ADD. The spark is white, so
// the tint needs no mask per channel. Ours samples the spark bilinearly at
// each particle's place, which for these unturned particles falls on whole
// texels, and draws the 7 × 7 pixels whose 2 × 2 filter square lies inside
// the spark; pixman is given the same filter and the same pixels (it needs no
// blending of texels at whole-texel places, as ours gives none). Prints the
// time per frame of each and their ratio.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "corva/kite/particles/ParticleManager.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/crt_random.hpp"
#include "ratio_reporter.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSpark = 8;
constexpr int kEmitters = 10;
constexpr float kFrame = 1.0f / 60;

std::vector<std::uint32_t> SparkPixels() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kSpark; ++y)
    for (int x = 0; x < kSpark; ++x) {
      const double d = std::hypot(x - 3.5, y - 3.5);
      const auto alpha = static_cast<std::uint32_t>(std::max(0.0, 255.0 - d * 60));
      pixels.push_back(alpha << 24 | 0xFFFFFF);
    }
  return pixels;
}

// Full emitters: 500 particles per second living one second, kept full by a
// rate a little above that.
corva::kite::ParticleSettings Fountain() {
  corva::kite::ParticleSettings s;
  s.rate = 520;
  s.duration = -1;
  s.life_min = s.life_max = 1.0f;
  s.spread = 6.28f;
  s.speed_min = 0.5f;
  s.speed_max = 3.0f;
  s.gravity_min = s.gravity_max = 0.05f;
  s.size_start = s.size_end = 1;
  const float start[4] = {1.0f, 0.8f, 0.3f, 1.0f}, end[4] = {0.8f, 0.1f, 0.1f, 0.2f};
  for (int c = 0; c < 4; ++c) {
    s.color_start[c] = start[c];
    s.color_end[c] = end[c];
  }
  return s;
}

struct Scene {
  Scene() {
    platform::crt_srand(1);
    const std::vector<std::uint32_t> pixels = SparkPixels();
    spark.SetBits(pixels.data(), kSpark, kSpark, true);
    screen.SetBits(std::vector<std::uint32_t>(kWidth * kHeight, 0xFF102040).data(), kWidth, kHeight, true);
    for (int i = 0; i < kEmitters; ++i)
      emitters.push_back(manager.add_emitter(&spark, Fountain(), 100.0f + 90.0f * i, 200.0f + 40.0f * (i % 5)));
    manager.update(1.0f);
    manager.update(0.5f);
  }

  Kite::MemoryImage spark, screen;
  corva::kite::ParticleManager manager;
  std::vector<corva::kite::ParticleEmitter*> emitters;
};

Scene& Shared() {
  static Scene scene;
  return scene;
}

void SetCounters(benchmark::State& state, int particles) {
  state.counters["particles"] = particles;
}

void OursFrame(benchmark::State& state) {
  Scene& scene = Shared();
  Kite::Graphics graphics(&scene.screen);
  int particles = 0;
  for (auto _ : state) {
    scene.manager.update(kFrame);
    scene.manager.draw(&graphics);
    benchmark::ClobberMemory();
  }
  for (auto* emitter : scene.emitters) particles += emitter->particle_count();
  SetCounters(state, particles);
}

// The premultiplied colour of pixman's solid source for a particle.
pixman_color_t SourceColor(const corva::kite::Particle& p) {
  const auto channel = [&p](int c) {
    const double value = std::clamp(static_cast<double>(p.color[c]), 0.0, 1.0) * p.color[3];
    return static_cast<std::uint16_t>(std::clamp(p.color[3], 0.0f, 1.0f) > 0 ? value * 0xFFFF : 0);
  };
  return pixman_color_t{channel(0), channel(1), channel(2),
                        static_cast<std::uint16_t>(std::clamp(p.color[3], 0.0f, 1.0f) * 0xFFFF)};
}

struct Copy {
  int x, y;
  pixman_color_t color;
};

// Where and in what colour ours draws each particle: a particle turned by its
// spin would need pixman's rotated sampling, and this frame has none.
bool ParticleCopies(Scene& scene, std::vector<Copy>& copies) {
  for (auto* emitter : scene.emitters)
    for (int i = 0; i < emitter->particle_count(); ++i) {
      const corva::kite::Particle& p = emitter->particle(i);
      if (p.spin * p.age != 0) return false;
      copies.push_back({static_cast<int>(p.position.x - kSpark / 2), static_cast<int>(p.position.y - kSpark / 2),
                        SourceColor(p)});
    }
  return true;
}

void PixmanFrame(benchmark::State& state) {
  Scene& scene = Shared();
  std::vector<Copy> copies;
  if (!ParticleCopies(scene, copies)) return state.SkipWithError("a particle turns");
  std::vector<std::uint8_t> alphas;
  for (std::uint32_t pixel : SparkPixels()) alphas.push_back(static_cast<std::uint8_t>(pixel >> 24));
  pixman_image_t* spark = pixman_image_create_bits(PIXMAN_a8, kSpark, kSpark,
                                                   reinterpret_cast<std::uint32_t*>(alphas.data()), kSpark);
  pixman_image_set_filter(spark, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xFF102040);
  pixman_image_t* screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
  // The samples whose filter square lies inside the spark.
  constexpr int kDrawn = kSpark - 1;
  for (auto _ : state) {
    for (const Copy& copy : copies) {
      pixman_image_t* color = pixman_image_create_solid_fill(&copy.color);
      pixman_image_composite32(PIXMAN_OP_ADD, color, spark, screen, 0, 0, 0, 0, copy.x, copy.y, kDrawn, kDrawn);
      pixman_image_unref(color);
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(screen);
  pixman_image_unref(spark);
  SetCounters(state, static_cast<int>(copies.size()));
}

BENCHMARK(OursFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "OursFrame", "PixmanFrame"); }
