#pragma once

#include <cstdint>

#include "platform/memory_status.hpp"

namespace test_support {

// Whether a test can see from the resident set that a large zeroed
// allocation was left unwritten. The thread sanitizer's calloc clears every
// byte it hands out, so there such a block is resident from the start.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kUnwrittenCallocStaysOffTheResidentSet = false;
#else
inline constexpr bool kUnwrittenCallocStaysOffTheResidentSet = true;
#endif

// True when the process grew by less than `bytes` since `before`, or when
// the build cannot tell (see above).
inline bool ResidentGrowthBelow(std::uint64_t before, std::uint64_t bytes) {
  return !kUnwrittenCallocStaysOffTheResidentSet || platform::process_memory_bytes() < before + bytes;
}

}  // namespace test_support
