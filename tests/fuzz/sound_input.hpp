#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/DSoundManager.hpp"
#include "engine/SoundInstance.hpp"
#include "fuzz/fuzz_input.hpp"
#include "platform/OfflineAudioDriver.hpp"

// What the sound harnesses share: the input becomes a sound file that the
// sound manager loads by name, as the game loads its sounds, and plays for a
// moment through the offline audio driver.
namespace fuzz_support {

struct SoundWorld {
  explicit SoundWorld(bool musicLibrary)
      : manager(reinterpret_cast<platform::WindowObject*>(&window), musicLibrary) {
    manager.SetCacheFolder(input_folder().file("cached"));
  }

  // Plays what the id holds, if anything, for a few hundred frames.
  void PlayBriefly(unsigned id) {
    if (Kite::SoundInstance* instance = manager.GetSoundInstance(id)) {
      instance->Play(false, false);
      driver.render(512);
      instance->Release();
    }
  }

  platform::OfflineAudioDriver driver;  // made first, gone last
  char window = 0;
  Kite::DSoundManager manager;
};

// Writes the input as "input" + extension and loads it under its absolute
// name, which no cache file shadows.
inline void LoadSoundInput(SoundWorld& world, const std::uint8_t* data, std::size_t size, const char* extension) {
  const std::string path = write_input(std::string("input") + extension, data, size);
  world.manager.LoadSound(0u, path.substr(0, path.size() - std::string(extension).size()));
  world.PlayBriefly(0);
}

}  // namespace fuzz_support
