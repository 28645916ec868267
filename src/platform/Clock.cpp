/*
 * Reads the system's time and holds the process-wide pointer to the clock in use. The counter and
 * the tick count both come from the monotonic clock, so setting the wall clock does not make them
 * jump. The pointer does not own its clock, which must outlive its installation.
 */
#include "platform/Clock.hpp"

#include <atomic>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

namespace {

// The performance counter runs at 10 MHz over the monotonic clock, as on the
// original platform, so that count × 1000 stays far from 64-bit overflow.
constexpr std::uint64_t counts_per_second = 10'000'000;
// This comes to 100, so 1,234 nanoseconds read as 12 counts.
constexpr std::uint64_t nanoseconds_per_count = 1'000'000'000 / counts_per_second;

std::uint64_t monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

class SystemClock final : public Clock {
 public:
  bool performance_counter(std::uint64_t& count) override {
    count = monotonic_nanoseconds() / nanoseconds_per_count;
    return true;
  }

  bool performance_frequency(std::uint64_t& frequency) override {
    frequency = counts_per_second;
    return true;
  }

  // The cast keeps the low 32 bits, so the count returns to 0 after about 49.7 days.
  std::uint32_t tick_count() override { return static_cast<std::uint32_t>(monotonic_nanoseconds() / 1'000'000); }

  bool time_stamp_counter(std::uint64_t& count) override {
#if defined(__x86_64__) || defined(__i386__)
    count = __rdtsc();
    return true;
#else
    count = 0;
    return false;
#endif
  }
};

constinit SystemClock system_clock;
// Constant initialization makes clock() usable even from constructors of static objects elsewhere.
constinit std::atomic<Clock*> installed_clock{&system_clock};

}  // namespace

Clock& clock() { return *installed_clock.load(std::memory_order_acquire); }

Clock* install_clock(Clock* clock) {
  return installed_clock.exchange(clock != nullptr ? clock : &system_clock, std::memory_order_acq_rel);
}

}  // namespace platform
