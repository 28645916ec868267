// WAVE sound files, loaded as a sound effect by name and played for a moment.
#include <cstdint>

#include "fuzz/sound_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::SoundWorld world(false);
  fuzz_support::LoadSoundInput(world, data, size, ".wav");
  return 0;
}
