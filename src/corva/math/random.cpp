/*
 * Maps draws of the C runtime's generator onto ranges, joining several where one has too few bits.
 * Each call advances that generator, so the order of calls affects the results.
 */
#include "corva/math/random.hpp"

#include "platform/crt_random.hpp"

namespace corva::math {

float random_unit() { return static_cast<float>(platform::crt_rand()) / static_cast<float>(platform::crt_rand_max); }

float random_float(float lo, float hi) {
  const float value = lo + random_unit() * (hi - lo);
  return value > hi ? hi : value;
}

int random_int(int lo, int hi) {
  const float low = static_cast<float>(lo), high = static_cast<float>(hi);
  const float value = low + random_unit() * (high - low + 1.0f);
  // For 1 to 6, r = 0 gives 1, while r = 1 gives 7 and is held at 6.
  return static_cast<int>(value > high ? high : value);
}

// In 32-bit arithmetic, as the original runtime drew it.
std::uint32_t random_below(std::uint32_t bound) {
  constexpr std::uint32_t bits = 15;
  constexpr std::uint32_t draw_max = (1u << bits) - 1;
  std::uint32_t range = draw_max;
  std::uint32_t value = static_cast<std::uint32_t>(platform::crt_rand()) & draw_max;
  // A bound of 100000 exceeds 32767, so a second draw widens range to 30 bits.
  while (range < bound && range != ~0u) {
    range = range << bits | draw_max;
    value = value << bits | (static_cast<std::uint32_t>(platform::crt_rand()) & draw_max);
  }
  // The bound must not be 0, since it is the divisor.
  return value % bound;
}

}  // namespace corva::math
