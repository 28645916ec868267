/*
 * Passes each read on to platform::clock() and turns its failure result into 0, so a caller must
 * check the frequency for 0 before dividing by it.
 */
#include "engine/performance_counter.hpp"

#include "platform/Clock.hpp"

namespace Kite {

std::int64_t ReadPerformanceCounter() {
  std::uint64_t count = 0;
  return platform::clock().performance_counter(count) ? static_cast<std::int64_t>(count) : 0;
}

std::int64_t PerformanceFrequency() {
  std::uint64_t frequency = 0;
  return platform::clock().performance_frequency(frequency) ? static_cast<std::int64_t>(frequency) : 0;
}

std::uint64_t ReadTimeStampCounter() {
  std::uint64_t count = 0;
  return platform::clock().time_stamp_counter(count) ? count : 0;
}

}  // namespace Kite
