#include "corva/CpuClock.hpp"

#include "corva/Thread.hpp"
#include "corva/Timer.hpp"
#include "platform/Clock.hpp"

namespace corva {

namespace {

constexpr std::uint64_t fallback_frequency = 100'000'000;
constexpr int measure_rounds = 20;
constexpr int readings_per_round = 1000;

struct CalibrationJob {
  CpuClock* clock;
  int flags;
  bool cancelled;
};

}  // namespace

CpuClock::CpuClock(int processor, int flags) {
  if (processor < 0) {
    probe_and_measure(flags);
    return;
  }
  // Calibrated at the thread's normal priority: raising the process to the
  // real-time class needs a privilege the game does not have, and the rate is
  // a mean over 20 rounds.
  CalibrationJob job{this, flags, false};
  Thread worker;
  worker.create(nullptr, 0, &CpuClock::run_on_worker, &job, platform::CREATE_SUSPENDED);
  const std::uint32_t processor_mask = 1u << (processor % 32);
  // A thread that cannot be bound measures nothing, but it still has to end
  // rather than wait at its start for ever.
  job.cancelled = !platform::set_thread_affinity(worker.handle(), processor_mask);
  platform::resume_thread(worker.handle());
  worker.join();
}

unsigned CpuClock::run_on_worker(void* job_pointer) {
  const auto& job = *static_cast<CalibrationJob*>(job_pointer);
  if (!job.cancelled) job.clock->probe_and_measure(job.flags);
  return 0;
}

void CpuClock::probe_and_measure(int flags) {
  std::uint64_t stamp = 0;
  if (platform::clock().time_stamp_counter(stamp)) flags_ |= counter_works_flag;
  if ((flags & measure_flag) != 0) frequency_ = measure();
}

std::uint64_t CpuClock::measure() const {
  platform::Clock& clock = platform::clock();
  std::uint64_t counter_frequency = 0;
  if (!counter_works() || !clock.performance_frequency(counter_frequency)) return fallback_frequency;
  std::uint64_t sum = 0;
  for (int round = 0; round < measure_rounds; ++round) {
    std::uint64_t p0 = 0, p1 = 0, t0 = 0, t1 = 0;
    if (!clock.performance_counter(p0) || !clock.time_stamp_counter(t0)) return fallback_frequency;
    for (int reading = 0; reading < readings_per_round; ++reading) clock.performance_counter(p1);
    if (!clock.time_stamp_counter(t1)) return fallback_frequency;
    // A counter that did not move would divide by zero: that round faults.
    if (p1 <= p0) return fallback_frequency;
    sum += (t1 - t0) * counter_frequency / (p1 - p0);
  }
  return sum / measure_rounds;
}

const CpuClock& cpu_clock() {
  static const CpuClock clock(0, 3);  // probe and measure on the first processor
  return clock;
}

std::uint64_t performance_counter() {
  std::uint64_t stamp = 0;
  if (cpu_clock().counter_works() && platform::clock().time_stamp_counter(stamp)) return stamp;
  return Timer::now();
}

std::uint64_t performance_frequency() {
  return cpu_clock().counter_works() ? cpu_clock().frequency() : Timer::frequency();
}

}  // namespace corva
