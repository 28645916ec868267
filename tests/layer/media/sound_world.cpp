/*
 * Gives each sound test a fresh sound manager, installed in the application, and afterwards
 * releases the loader's play handles and loads, which outlive a single test.
 */
#include "sound_world.hpp"

#include <vector>

#include "corva/kite/sound/sound_loader.hpp"

namespace layer_media_test {

namespace {

constexpr int handles_a_test_may_use = 4096;
constexpr int loads_a_test_may_leave = 8;

}  // namespace

SoundWorld::SoundWorld() {
  auto manager = std::make_unique<Kite::DSoundManager>(media_test::TestWindow(), false);
  manager->SetCacheFolder(media_.file("cache"));
  // Taken before the move, which leaves manager null.
  sounds_ = manager.get();
  app_.soundManager = std::move(manager);
}

SoundWorld::~SoundWorld() {
  // Runs while the members, and so the manager, still exist; unknown handles are ignored.
  for (int handle = 1; handle <= handles_a_test_may_use; ++handle) corva::kite::release_sound(handle);
  for (int id = 0; id < 512; ++id)
    for (int n = 0; n < loads_a_test_may_leave; ++n) corva::kite::unload_sound(id);
}

void SoundWorld::write_wave(const std::string& name, int frames) const {
  media_.Write(name, media_test::WaveFile(1, 22050, 16, media_test::Pcm16(std::vector<std::int16_t>(frames, 1000))));
}

}  // namespace layer_media_test
