#pragma once

#include <cstdint>

namespace platform {

// The time sources of the system: the performance counter and its rate, the
// millisecond tick count and the processor's time-stamp counter. Everything
// that reads time goes through the installed clock, so tests can drive time
// with a clock of their own (ManualClock).
class Clock {
 public:
  virtual ~Clock() = default;

  // QueryPerformanceCounter / QueryPerformanceFrequency: false when the
  // machine has no performance counter.
  virtual bool performance_counter(std::uint64_t& count) = 0;
  virtual bool performance_frequency(std::uint64_t& frequency) = 0;

  // GetTickCount: milliseconds since start-up, wrapping at 32 bits.
  virtual std::uint32_t tick_count() = 0;

  // The processor's time-stamp counter; false when reading it faults.
  virtual bool time_stamp_counter(std::uint64_t& count) = 0;
};

// The installed clock; the system clock unless a test installed another.
Clock& clock();

// Installs a clock (null: the system clock again) and returns the one that
// was installed before.
Clock* install_clock(Clock* clock);

}  // namespace platform
