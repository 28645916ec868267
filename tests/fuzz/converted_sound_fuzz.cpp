// Converted-sound cache files: the input lies in the cache folder as the cache
// file of a sound whose source is missing, so the cache is all there is to read.
#include <cstdint>
#include <filesystem>

#include "fuzz/sound_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::SoundWorld world(false);
  static const bool inFolder = [] {
    // Relative sound names have cache files; they are looked up from here.
    return std::filesystem::current_path(fuzz_support::input_folder().path()), true;
  }();
  (void)inFolder;
  fuzz_support::write_input("cached/cached_sound.wav", data, size);
  world.manager.LoadSound(0u, "cached_sound");
  world.PlayBriefly(0);
  return 0;
}
