#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

// A light island tune: a chord progression held by a pad, a plucked bass on
// the strong beats and a mallet melody wandering over the pentatonic scale
// of the key, chosen by a fixed seed.
struct Tune {
  int key;                            // MIDI note of the tonic, around middle C
  double beats_per_minute;
  int bars;
  std::vector<int> progression;       // chord roots in scale degrees (0 to 6), one per bar, repeated
  std::uint32_t seed;
  bool surf;                          // waves in the background
};

// The tune's 16-bit mono samples at the rate.
std::vector<std::int16_t> render_tune(const Tune& tune, int rate);

}  // namespace contentgen
