/*
 * Checks a clock that multiplies the time passing on the clock installed before it. A ManualClock
 * goes in first as the base, so it must be built before the ScaledClock and outlive it; the test
 * moves the base and reads the scaled clock.
 */
#include "platform/ScaledClock.hpp"

#include <gtest/gtest.h>

#include "platform/ManualClock.hpp"

namespace {

constexpr std::uint64_t counts_per_ms = 1000;

TEST(ScaledClock, RunsFactorTimesFasterFromWhereTheEarlierClockStood) {
  platform::ManualClock base(1000 * counts_per_ms);
  base.set_time_stamp_ratio(3);
  base.advance_ms(1000);
  std::uint64_t count = 0, stamp = 0, frequency = 0;
  {
    platform::ScaledClock clock(8);
    EXPECT_EQ(&platform::clock(), &clock);
    ASSERT_TRUE(clock.performance_counter(count));
    EXPECT_EQ(count, 1000 * counts_per_ms) << "no jump when it is installed";
    base.advance_ms(250);
    ASSERT_TRUE(clock.performance_counter(count));
    // 250 ms on the base count as 2000, so the scaled clock stands at 3000 ms or 3,000,000 counts.
    EXPECT_EQ(count, (1000 + 8 * 250) * counts_per_ms);
    EXPECT_EQ(clock.tick_count(), 1000u + 8 * 250);
    ASSERT_TRUE(clock.time_stamp_counter(stamp));
    EXPECT_EQ(stamp, 3 * (1000 + 8 * 250) * counts_per_ms);
    ASSERT_TRUE(clock.performance_frequency(frequency));
    EXPECT_EQ(frequency, 1000 * counts_per_ms) << "a second still has as many counts";
  }
  EXPECT_EQ(&platform::clock(), &base);
}

TEST(ScaledClock, TheTickCountWrapsAsTheEarlierClocksDoes) {
  platform::ManualClock base(1000 * counts_per_ms);
  base.advance_ms(0xFFFFFFFFull - 9);  // 10 ms before the tick count wraps
  platform::ScaledClock clock(4);
  const std::uint32_t origin = clock.tick_count();
  base.advance_ms(20);
  ASSERT_LT(base.tick_count(), origin) << "the earlier clock has wrapped";
  // The base goes from 0xFFFFFFF6 through zero to 10. Unsigned 32-bit subtraction still gives 20
  // ms, which times 4 is 80.
  EXPECT_EQ(static_cast<std::uint32_t>(clock.tick_count() - origin), 80u);
}

TEST(ScaledClock, AFactorOfZeroIsRealTimeAndMissingCountersStayMissing) {
  platform::ManualClock base(1000 * counts_per_ms);
  base.set_performance_counter_available(false);
  // A factor of 0 taken literally would stop time; it is read as 1.
  platform::ScaledClock clock(0);
  EXPECT_EQ(clock.factor(), 1u);
  base.advance_ms(5);
  EXPECT_EQ(clock.tick_count(), 5u);
  std::uint64_t reading = 0;
  EXPECT_FALSE(clock.performance_counter(reading));
  EXPECT_FALSE(clock.performance_frequency(reading));
  EXPECT_FALSE(clock.time_stamp_counter(reading));
}

}  // namespace
