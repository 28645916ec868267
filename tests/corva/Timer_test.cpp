/*
 * Drives corva::Timer with a clock that moves by hand, so elapsed times are exact and nothing
 * sleeps. The clock is built before the timer in these tests, and its argument is the rate in
 * counts per second that the timer reports while the performance counter is available.
 */
#include "corva/Timer.hpp"

#include <gtest/gtest.h>

#include "platform/ManualClock.hpp"

namespace {

TEST(Timer, CountsMillisecondsFromItsStart) {
  platform::ManualClock clock(1'000'000);
  corva::Timer timer;
  EXPECT_EQ(corva::Timer::frequency(), 1'000'000u);
  clock.advance_ms(250);
  EXPECT_EQ(timer.elapsed_counts(), 250'000u);
  EXPECT_EQ(timer.elapsed_ms(), 250u);
  EXPECT_EQ(timer.milliseconds(), 250u);

  // The clock stands at 250 ms here, so the new start is 350 ms. After 300 ms more it reads 550
  // ms, which leaves 200 ms elapsed.
  timer.restart(100'000);  // starts 100 ms in the future
  clock.advance_ms(300);
  EXPECT_EQ(timer.elapsed_ms(), 200u);

  timer.set_elapsed(0);
  EXPECT_EQ(timer.elapsed_ms(), 0u);
  // The argument is in counts: 42'000 counts at 1'000'000 per second are 42 ms.
  timer.set_elapsed(42'000);
  EXPECT_EQ(timer.elapsed_ms(), 42u);
  clock.advance_ms(8);
  EXPECT_EQ(timer.elapsed_ms(), 50u);
}

TEST(Timer, PausedTimerReadsTheSameEveryTime) {
  platform::ManualClock clock(1'000'000);
  corva::Timer timer;
  clock.advance_ms(30);
  timer.pause();
  timer.pause();  // no effect when paused
  EXPECT_TRUE(timer.is_paused());
  for (int i = 0; i < 3; ++i) {
    clock.advance_ms(100);
    EXPECT_EQ(timer.elapsed_ms(), 30u);
    EXPECT_EQ(timer.milliseconds(), 30u);
  }
  timer.set_elapsed(70'000);  // stays paused, now reading 70 ms
  clock.advance_ms(5);
  EXPECT_TRUE(timer.is_paused());
  EXPECT_EQ(timer.milliseconds(), 70u);

  timer.resume();
  EXPECT_FALSE(timer.is_paused());
  clock.advance_ms(5);
  EXPECT_EQ(timer.milliseconds(), 75u);
  timer.resume();  // no effect when running
  EXPECT_EQ(timer.milliseconds(), 75u);
}

TEST(Timer, WithoutPerformanceCounterCountsTicksAtOneThousand) {
  platform::ManualClock clock(10'000'000);
  clock.set_performance_counter_available(false);
  corva::Timer timer;
  // The clock's rate of 10'000'000 must not show through: one count is one millisecond here.
  EXPECT_EQ(corva::Timer::frequency(), 1000u);
  clock.advance_ms(1234);
  EXPECT_EQ(timer.elapsed_counts(), 1234u);
  EXPECT_EQ(timer.elapsed_ms(), 1234u);
}

}  // namespace
