#pragma once

#include <cstdint>

namespace Kite {

// The MT19937 generator with its published seeding; a seed of 0 stands for 4357.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 4357) { Seed(seed); }
  void Seed(std::uint32_t seed);
  std::uint32_t Next();

 private:
  static constexpr int stateSize = 624;
  std::uint32_t state[stateSize];
  int index = stateSize;
};

// The process-wide generator, seeded with 4357 before the entry function runs.
RandomGenerator& ProcessRandomGenerator();
void SeedRandom(std::uint32_t seed);

}  // namespace Kite
