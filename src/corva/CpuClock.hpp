#pragma once

#include <cstdint>

namespace corva {

// The processor's time-stamp counter and its rate, calibrated against the
// performance counter. The profiler reads time through it.
class CpuClock {
 public:
  static constexpr int counter_works_flag = 1;  // reading the counter works here
  static constexpr int measure_flag = 2;        // constructor: measure the rate

  // A negative processor probes (and measures) on the calling thread; any
  // other runs the work on a short-lived thread bound to that processor and
  // does nothing when the thread cannot be bound there.
  CpuClock(int processor, int flags);

  std::uint64_t frequency() const { return frequency_; }
  int flags() const { return flags_; }
  bool counter_works() const { return (flags_ & counter_works_flag) != 0; }

  // Time-stamp counts per second: the mean of 20 rounds against the
  // performance counter; 10^8 when the counter cannot be used or timed.
  std::uint64_t measure() const;

 private:
  static unsigned run_on_worker(void* job);
  void probe_and_measure(int flags);

  std::uint64_t frequency_ = 0;
  int flags_ = 0;
};

// The process-wide clock, calibrated on first use on the first processor.
const CpuClock& cpu_clock();

// The profiler's clock: the time-stamp counter when it works, else the
// performance counter, else the tick count; and its counts per second.
std::uint64_t performance_counter();
std::uint64_t performance_frequency();

}  // namespace corva
