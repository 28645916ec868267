#pragma once

#include <cstdint>
#include <vector>

#include "platform/direct_sound.hpp"

namespace Kite {

// A decoded sound: its PCM wave format and its sample bytes, as a sound
// buffer is filled with them.
struct SoundPcm {
  platform::WAVEFORMATEX format;
  std::vector<std::uint8_t> bytes;

  // Sets a PCM format of the given shape; block align and bytes per second follow.
  void SetFormat(std::uint16_t channels, std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample);
};

}  // namespace Kite
