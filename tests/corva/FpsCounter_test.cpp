#include "corva/FpsCounter.hpp"

#include <gtest/gtest.h>

#include "platform/ManualClock.hpp"

namespace {

// A clock that counts milliseconds, so that counts read as times.
class FpsCounterTest : public testing::Test {
 protected:
  void frame(std::uint64_t milliseconds) {
    clock.advance_ms(milliseconds);
    counter.update();
    counter.frame_timer().set_elapsed(0);
  }

  platform::ManualClock clock{1000};
  corva::FpsCounter counter;
};

TEST_F(FpsCounterTest, RateAppearsAfterHalfASecond) {
  for (int i = 0; i < 50; ++i) frame(10);
  EXPECT_EQ(counter.frames_per_second(), 0.0f);  // 500 ms is not yet more than half a second
  frame(10);
  EXPECT_FLOAT_EQ(counter.frames_per_second(), 100.0f);  // 51 frames in 510 ms
  for (int i = 0; i < 25; ++i) frame(20);
  EXPECT_FLOAT_EQ(counter.frames_per_second(), 100.0f);  // not recomputed before the next half second
  frame(20);
  EXPECT_FLOAT_EQ(counter.frames_per_second(), 50.0f);  // 26 frames in 520 ms
}

TEST_F(FpsCounterTest, LongestFrameCoversTheLastTwoSeconds) {
  frame(40);
  frame(10);
  EXPECT_FLOAT_EQ(counter.longest_frame_seconds(), 0.04f);
  while (clock.tick_count() < 2000) frame(10);
  EXPECT_FLOAT_EQ(counter.longest_frame_seconds(), 0.04f);  // the window shows exactly two seconds
  frame(10);
  EXPECT_FLOAT_EQ(counter.longest_frame_seconds(), 0.01f);  // a new window begins with this frame
}

}  // namespace
