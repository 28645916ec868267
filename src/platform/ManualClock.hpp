#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Clock.hpp"

namespace platform {

// A clock that moves only when told to, for tests. It installs itself while it
// lives and puts back the clock that was installed before. The tick count and
// the time-stamp counter follow the performance counter: ticks are its
// milliseconds, time stamps are counts × the time-stamp ratio.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::uint64_t frequency = 10'000'000);
  ~ManualClock() override;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void advance(std::uint64_t counts) { counter_ += counts; }
  void advance_ms(std::uint64_t milliseconds) { advance(milliseconds * frequency_ / 1000); }
  std::uint64_t frequency() const { return frequency_; }

  // Every reading of the performance counter moves it on by this many counts
  // afterwards (0 by default), as a real counter moves between two calls.
  void set_step_per_reading(std::uint64_t counts) { step_ = counts; }

  // Without a performance counter both of its calls fail.
  void set_performance_counter_available(bool available) { counter_available_ = available; }

  // 0 makes reading the time-stamp counter fault.
  void set_time_stamp_ratio(std::uint64_t ratio) { time_stamp_ratio_ = ratio; }

  bool performance_counter(std::uint64_t& count) override;
  bool performance_frequency(std::uint64_t& frequency) override;
  std::uint32_t tick_count() override;
  bool time_stamp_counter(std::uint64_t& count) override;

 private:
  const std::uint64_t frequency_;
  std::atomic<std::uint64_t> counter_{0};
  std::atomic<std::uint64_t> step_{0};
  std::atomic<bool> counter_available_{true};
  std::atomic<std::uint64_t> time_stamp_ratio_{0};
  Clock* previous_;
};

}  // namespace platform
