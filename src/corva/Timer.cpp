/*
 * Measures time by subtraction: start_ holds a clock count, and the elapsed value is now() minus
 * it. Pausing saves that difference in frozen_, and resuming moves start_ so that the difference
 * carries on. elapsed_ms() converts counts with frequency().
 */
#include "corva/Timer.hpp"

#include "platform/Clock.hpp"

namespace corva {

std::uint64_t Timer::frequency() {
  // The counter's rate is fixed while the machine runs; the clock keeps it.
  std::uint64_t counts_per_second = 0;
  return platform::clock().performance_frequency(counts_per_second) && counts_per_second != 0 ? counts_per_second
                                                                                              : 1000;
}

std::uint64_t Timer::now() {
  std::uint64_t count = 0;
  return platform::clock().performance_counter(count) ? count : platform::clock().tick_count();
}

void Timer::restart(std::int64_t offset) {
  // The unsigned sum wraps, so a negative offset moves the start back: resume() with frozen_ 300
  // at count 1000 gives start_ 700.
  start_ = now() + static_cast<std::uint64_t>(offset);
  paused_ = false;
}

std::uint64_t Timer::elapsed_counts() const { return now() - start_; }

std::uint64_t Timer::elapsed_ms() const { return (paused_ ? frozen_ : now() - start_) * 1000 / frequency(); }

void Timer::set_elapsed(std::uint64_t t) {
  const std::uint64_t current = now();
  start_ = current > t ? current - t : 0;
  frozen_ = t;
}

void Timer::pause() {
  if (paused_) return;
  frozen_ = now() - start_;
  paused_ = true;
}

void Timer::resume() {
  if (!paused_) return;
  restart(-static_cast<std::int64_t>(frozen_));
}

}  // namespace corva
