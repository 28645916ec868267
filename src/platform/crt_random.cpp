/*
 * Steps a per-thread 32-bit state, wrapping modulo 2^32, and returns bits 16 to 30; seed 1 gives
 * 41 first.
 */
#include "platform/crt_random.hpp"

#include <cstdint>

namespace platform {
namespace {

thread_local std::uint32_t generator_state = 1;

}  // namespace

int crt_rand() {
  generator_state = generator_state * 214013u + 2531011u;
  return static_cast<int>((generator_state >> 16) & 0x7FFF);
}

void crt_srand(unsigned seed) { generator_state = seed; }

unsigned crt_rand_state() { return generator_state; }

}  // namespace platform
