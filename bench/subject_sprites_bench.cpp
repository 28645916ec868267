// Sixty characters placed, advanced and drawn through their sprites, against
// the same sixty frame animations placed, advanced and drawn as bare
// animation spots: what the sprite set adds to a frame of the level.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::SubjectSprites;

constexpr int characters = 60;
constexpr int frames = 8;
// A fixed step, so both sides advance their animations equally per iteration, however long the
// iteration really takes.
constexpr float dt = 0.016f;

// A character's sheet: eight 64 × 96 frames of a striped figure.
std::shared_ptr<Kite::MemoryImage> sheet() {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(64 * frames, 96);
  std::uint32_t* bits = image->GetBits();
  // The index runs on across rows and the pattern repeats every 21 pixels, 7 clear and 14 opaque.
  // A row of 512 pixels is 24 repeats and 8 over, so the stripes shift by 8 from row to row and
  // slant.
  for (int i = 0; i < 64 * frames * 96; ++i) bits[i] = (i / 7) % 3 != 0 ? 0xFF80A0C0u : 0x00000000u;
  image->NoteBitsChanged();
  // Splits the 512-pixel width into eight columns of 64, one per frame.
  image->mNumCols = frames;
  return image;
}

// Where the i-th character stands on a 1024 × 768 screen.
corva::math::Point2<int> place(int i) { return {40 + (i % 10) * 96, 60 + (i / 10) * 110}; }

// The skins give the sheets their frame tables.
struct World {
  World() : skins(folder.path(), "") {
    Kite::InitRasterTable();
    screen.Create(1024, 768);
  }

  // Declared before the skins, which take its path while they are constructed.
  test_support::TempFolder folder;
  loader_test::Skins skins;
  std::shared_ptr<Kite::MemoryImage> picture = sheet();
  Kite::MemoryImage screen;
};

World& world() {
  // Built on the first call, which both benchmarks make ahead of their timed loops, so the setup
  // stays out of the times.
  static World instance;
  return instance;
}

void BM_SubjectSprites(benchmark::State& state) {
  World& w = world();
  std::vector<std::unique_ptr<SubjectSprites>> sprites;
  for (int i = 0; i < characters; ++i) {
    sprites.push_back(std::make_unique<SubjectSprites>("root/game/rescuer", "rescuer", true));
    sprites.back()->add_image_spot("move-right", w.picture, i % 2 != 0);
  }
  for (auto _ : state) {
    Kite::Graphics g(&w.screen);
    for (int i = 0; i < characters; ++i) {
      SubjectSprites& character = *sprites[static_cast<std::size_t>(i)];
      const auto at = place(i);
      // Chosen anew each frame, so its cost is part of the measurement; the bare spots are started
      // once, before timing.
      character.set_current_spot("move-right");
      character.set_position({static_cast<float>(at.x), static_cast<float>(at.y)});
      character.update(dt);
      character.draw(g);
    }
  }
}

void BM_BareAnimationSpots(benchmark::State& state) {
  World& w = world();
  std::vector<std::unique_ptr<corva::kite::AnimationSpot>> spots;
  for (int i = 0; i < characters; ++i) {
    auto spot = std::make_unique<corva::kite::AnimationSpot>();
    // A bare pointer is enough here: the static World holds the picture until after the spots are
    // gone.
    spot->set_animation(w.picture.get());
    // 8 / 15 is about 0.53 s a cycle, or some 33 updates of 0.016 s.
    spot->set_play_time(static_cast<float>(frames) / 15.0f);
    spot->set_loop(true);
    spot->set_mirrored(i % 2 != 0);
    spot->play();
    spots.push_back(std::move(spot));
  }
  for (auto _ : state) {
    Kite::Graphics g(&w.screen);
    for (int i = 0; i < characters; ++i) {
      corva::kite::AnimationSpot& spot = *spots[static_cast<std::size_t>(i)];
      const auto at = place(i);
      // Half a 64 × 96 frame back from the character's place: the first, at (40, 60), gives (8,
      // 12).
      spot.set_position({at.x - 32, at.y - 48});
      spot.update(dt);
      spot.draw(&g);
    }
  }
}

BENCHMARK(BM_SubjectSprites);
BENCHMARK(BM_BareAnimationSpots);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  // The names must match the registered ones, or no ratio is printed. A ratio of 1.25 would mean
  // the sprites cost a quarter more.
  return RunWithRatios(argc, argv, {{"BM_SubjectSprites", "BM_BareAnimationSpots"}}, reporter);
}
