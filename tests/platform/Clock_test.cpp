/*
 * Checks the clock that platform::clock() hands out, first the system's own and then ManualClock,
 * which takes its place on construction and gives it back on destruction. A manual clock is built
 * with its counts per second and moves by advance_ms or by a set step per reading, so a test knows
 * each value in advance.
 */
#include "platform/Clock.hpp"

#include <gtest/gtest.h>

#include "platform/ManualClock.hpp"

namespace {

TEST(SystemClock, CountsAtTenMegahertzWithoutGoingBack) {
  platform::Clock& clock = platform::clock();
  std::uint64_t frequency = 0, first = 0, second = 0;
  ASSERT_TRUE(clock.performance_frequency(frequency));
  EXPECT_EQ(frequency, 10'000'000u);
  ASSERT_TRUE(clock.performance_counter(first));
  ASSERT_TRUE(clock.performance_counter(second));
  // Two readings may fall into the same 100 ns count, so equality is allowed.
  EXPECT_LE(first, second);
  // The tick count is the same clock in milliseconds (it wraps at 32 bits).
  EXPECT_NEAR(static_cast<double>(clock.tick_count()), static_cast<double>((second / 10'000) & 0xFFFFFFFF), 50.0);
}

TEST(ManualClock, IsInstalledWhileItLives) {
  platform::Clock* system = &platform::clock();
  {
    platform::ManualClock outer;
    EXPECT_EQ(&platform::clock(), &outer);
    {
      // Clocks nest like a stack: each puts back the one it found, so they must be destroyed in
      // reverse order.
      platform::ManualClock inner;
      EXPECT_EQ(&platform::clock(), &inner);
    }
    EXPECT_EQ(&platform::clock(), &outer);
  }
  EXPECT_EQ(&platform::clock(), system);
}

TEST(ManualClock, MovesOnlyWhenTold) {
  platform::ManualClock clock(1'000'000);
  std::uint64_t count = 1, stamp = 0;
  ASSERT_TRUE(clock.performance_counter(count));
  EXPECT_EQ(count, 0u);
  clock.advance_ms(1500);
  clock.performance_counter(count);
  EXPECT_EQ(count, 1'500'000u);
  EXPECT_EQ(clock.tick_count(), 1500u);
  EXPECT_FALSE(clock.time_stamp_counter(stamp));
  clock.set_time_stamp_ratio(3);
  ASSERT_TRUE(clock.time_stamp_counter(stamp));
  // 1500 ms at 1,000,000 counts a second are 1,500,000 counts, times the ratio 3.
  EXPECT_EQ(stamp, 4'500'000u);
}

TEST(ManualClock, StepsPerReadingAndCanLackACounter) {
  platform::ManualClock clock(1000);
  clock.set_step_per_reading(2);
  std::uint64_t first = 0, second = 0, frequency = 0;
  clock.performance_counter(first);
  clock.performance_counter(second);
  EXPECT_EQ(second - first, 2u);
  clock.set_performance_counter_available(false);
  EXPECT_FALSE(clock.performance_counter(first));
  EXPECT_FALSE(clock.performance_frequency(frequency));
}

}  // namespace
