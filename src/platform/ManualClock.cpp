/*
 * Derives its time readings from one counter that the test moves. Nested clocks must go in the
 * reverse order of their making, since each puts back the one it found.
 */
#include "platform/ManualClock.hpp"

namespace platform {

// previous_ is declared last, so the counters are already set when install_clock() publishes this
// clock.
ManualClock::ManualClock(std::uint64_t frequency) : frequency_(frequency), previous_(install_clock(this)) {}

ManualClock::~ManualClock() { install_clock(previous_); }

bool ManualClock::performance_counter(std::uint64_t& count) {
  if (!counter_available_) return false;
  // The value before the step is returned: with a step of 5, a counter at 100 reads 100, then 105.
  count = counter_.fetch_add(step_);
  return true;
}

bool ManualClock::performance_frequency(std::uint64_t& frequency) {
  if (!counter_available_) return false;
  frequency = frequency_;
  return true;
}

std::uint32_t ManualClock::tick_count() { return static_cast<std::uint32_t>(counter_ * 1000 / frequency_); }

bool ManualClock::time_stamp_counter(std::uint64_t& count) {
  const std::uint64_t ratio = time_stamp_ratio_;
  if (ratio == 0) return false;
  count = counter_ * ratio;
  return true;
}

}  // namespace platform
