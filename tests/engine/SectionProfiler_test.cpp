/*
 * Drives the timer and the section profiler from a manual clock, so results do not depend on real
 * elapsed time. The profiler is reached through static calls that share one run: Begin opens it,
 * RecordEvent feeds it names with cycle stamps, End closes it, and Report is read afterwards. The
 * stamps are computed from the measured cycle rate, so the report can be checked in milliseconds.
 */
#include "engine/SectionProfiler.hpp"

#include <gtest/gtest.h>

#include "engine/MillisecondTimer.hpp"
#include "platform/ManualClock.hpp"

namespace {

TEST(MillisecondTimer, MeasuresTheInstalledClock) {
  platform::ManualClock clock(1000000);
  Kite::MillisecondTimer timer;
  EXPECT_EQ(timer.Elapsed(), 0.0);  // never started
  timer.Start();
  clock.advance_ms(250);
  EXPECT_DOUBLE_EQ(timer.Elapsed(), 250.0);
  clock.advance_ms(50);
  timer.Stop();
  clock.advance_ms(1000);
  EXPECT_DOUBLE_EQ(timer.Elapsed(), 300.0);  // a stopped timer keeps its value
}

// The rate is measured once per process; a manual clock whose time stamps run
// at 100 counts per performance count gives a rate of 100 × its frequency.
class SectionProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.set_time_stamp_ratio(100);
    clock_.set_step_per_reading(1);
    rate_ = static_cast<double>(Kite::CpuCyclesPerSecond());
  }
  platform::ManualClock clock_{1000000};
  double rate_ = 1;
};

TEST_F(SectionProfilerTest, TotalTimeAloneWithoutEvents) {
  ASSERT_GT(rate_, 1);
  Kite::SectionProfiler::Begin(false);
  EXPECT_TRUE(Kite::SectionProfiler::IsActive());
  Kite::SectionProfiler::End();
  EXPECT_FALSE(Kite::SectionProfiler::IsActive());
  const std::string report = Kite::SectionProfiler::Report();
  // With position 0, rfind can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(report.rfind("Total Time: ", 0), 0u);
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
}

TEST_F(SectionProfilerTest, NestedSectionsCountEveryCallAndTimeTheOutermostPair) {
  Kite::SectionProfiler::Begin(true);
  EXPECT_FALSE(Kite::SectionProfiler::IsActive());
  const auto cycles = [&](double milliseconds) { return static_cast<std::uint64_t>(milliseconds * rate_ / 1000); };
  Kite::SectionProfiler::RecordEvent("draw", cycles(0), true);
  Kite::SectionProfiler::RecordEvent("draw", cycles(2), true);
  Kite::SectionProfiler::RecordEvent("draw", cycles(3), false);
  Kite::SectionProfiler::RecordEvent("draw", cycles(10), false);
  Kite::SectionProfiler::RecordEvent("draw", cycles(20), true);
  Kite::SectionProfiler::RecordEvent("draw", cycles(24), false);
  Kite::SectionProfiler::RecordEvent("never begun", cycles(30), false);
  Kite::SectionProfiler::End();
  const std::string report = Kite::SectionProfiler::Report();
  // The pair at 2 and 3 ms lies inside the one from 0 to 10, so it adds to the count but not to
  // the time: 10 + 4 = 14 ms over 3 calls averages 4.67, with 10 the longest.
  EXPECT_NE(report.find("\ndraw (3 calls, %"), std::string::npos) << report;
  EXPECT_NE(report.find("): 14.00 (4.67 avg, 10.00 longest)\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("never begun"), std::string::npos);
}

}  // namespace
