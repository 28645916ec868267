#include "corva/CpuClock.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/sysinfo.h>

#include <chrono>
#include <thread>

#include "platform/Clock.hpp"
#include "platform/ManualClock.hpp"

namespace {

int first_allowed_processor() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
    if (CPU_ISSET(processor, &allowed)) return processor;
  }
  return 0;
}

// A processor that does not exist on this machine. One outside the process's
// affinity mask will not do: a thread may still be pinned to it.
int first_unavailable_processor_below_32() {
  const int configured = get_nprocs_conf();
  return configured < 32 ? configured : -1;
}

// A counter that moves one count per reading and a time-stamp counter at
// three times its rate: every round measures exactly three times the rate.
TEST(CpuClock, MeasuresTheRateAgainstThePerformanceCounter) {
  platform::ManualClock clock(1'000'000);
  clock.set_step_per_reading(1);
  clock.set_time_stamp_ratio(3);
  for (int processor : {-1, first_allowed_processor()}) {
    const corva::CpuClock measured(processor, corva::CpuClock::measure_flag);
    EXPECT_TRUE(measured.counter_works()) << processor;
    EXPECT_EQ(measured.frequency(), 3'000'000u) << processor;
  }
  const corva::CpuClock probed_only(-1, 0);
  EXPECT_TRUE(probed_only.counter_works());
  EXPECT_EQ(probed_only.frequency(), 0u);
}

TEST(CpuClock, FallsBackToOneHundredMegahertz) {
  platform::ManualClock clock(1'000'000);
  // The time-stamp counter faults.
  const corva::CpuClock without_counter(-1, corva::CpuClock::measure_flag);
  EXPECT_FALSE(without_counter.counter_works());
  EXPECT_EQ(without_counter.frequency(), 100'000'000u);
  // A performance counter that does not move cannot time a round.
  clock.set_time_stamp_ratio(3);
  EXPECT_EQ(corva::CpuClock(-1, corva::CpuClock::measure_flag).frequency(), 100'000'000u);
  // No performance counter at all.
  clock.set_step_per_reading(1);
  clock.set_performance_counter_available(false);
  EXPECT_EQ(corva::CpuClock(-1, corva::CpuClock::measure_flag).frequency(), 100'000'000u);
}

TEST(CpuClock, ProcessorItCannotUseMeasuresNothing) {
  const int processor = first_unavailable_processor_below_32();
  if (processor < 0) GTEST_SKIP() << "every processor below 32 is available";
  const corva::CpuClock clock(processor, corva::CpuClock::measure_flag);
  EXPECT_EQ(clock.flags(), 0);
  EXPECT_EQ(clock.frequency(), 0u);
}

TEST(CpuClock, CalibratedRateAgreesWithTheMonotonicClock) {
  const corva::CpuClock clock(first_allowed_processor(), corva::CpuClock::measure_flag);
  if (!clock.counter_works()) GTEST_SKIP() << "no time-stamp counter on this machine";
  EXPECT_GE(clock.frequency(), 100'000'000u);
  EXPECT_LE(clock.frequency(), 100'000'000'000u);

  platform::Clock& system = platform::clock();
  std::uint64_t p0 = 0, p1 = 0, t0 = 0, t1 = 0, counter_frequency = 0;
  system.performance_frequency(counter_frequency);
  system.performance_counter(p0);
  system.time_stamp_counter(t0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  system.performance_counter(p1);
  system.time_stamp_counter(t1);
  const double seconds = static_cast<double>(p1 - p0) / static_cast<double>(counter_frequency);
  const double observed = static_cast<double>(t1 - t0) / seconds;
  EXPECT_NEAR(observed / static_cast<double>(clock.frequency()), 1.0, 0.1);
}

TEST(CpuClock, ProfilerClockMoves) {
  EXPECT_GT(corva::performance_frequency(), 0u);
  const std::uint64_t first = corva::performance_counter();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GT(corva::performance_counter(), first);
}

}  // namespace
