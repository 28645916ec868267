/*
 * Expands one seed into a block of 624 words and hands out a scrambled copy of one word per call,
 * rebuilding the block in place when it is used up.
 */
#include "engine/RandomGenerator.hpp"

namespace Kite {

void RandomGenerator::Seed(std::uint32_t seed) {
  state[0] = seed == 0 ? 4357u : seed;
  for (int i = 1; i < stateSize; ++i)
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  // Marks the block as used up, so the first Next after seeding rebuilds it before giving a
  // number.
  index = stateSize;
}

std::uint32_t RandomGenerator::Next() {
  constexpr int shift = 397;
  if (index >= stateSize) {
    for (int i = 0; i < stateSize; ++i) {
      const std::uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % stateSize] & 0x7FFFFFFFu);
      state[i] = state[(i + shift) % stateSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    index = 0;
  }
  std::uint32_t y = state[index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

RandomGenerator& ProcessRandomGenerator() {
  static RandomGenerator generator(4357);
  return generator;
}

void SeedRandom(std::uint32_t seed) { ProcessRandomGenerator().Seed(seed); }

}  // namespace Kite
