/*
 * Measures the frame rate and the longest frame from three timers, each update() reading the frame
 * timer that the owner restarts.
 */
#include "corva/FpsCounter.hpp"

#include <algorithm>

namespace corva {

FpsCounter::FpsCounter()
    : half_second_(Timer::frequency() / 2), two_seconds_(Timer::frequency() * 2) {}

void FpsCounter::update() {
  const std::uint64_t frame = frame_timer_.elapsed_counts();
  if (window_timer_.elapsed_counts() <= two_seconds_) {
    longest_frame_ = std::max(longest_frame_, frame);
  } else {
    // The current frame opens the new window, so its time is not lost.
    longest_frame_ = frame;
    window_timer_.restart();
  }
  ++frame_count_;
  if (rate_timer_.elapsed_counts() > half_second_) {
    // 31 frames in 510 milliseconds give about 60.8.
    frames_per_second_ = static_cast<float>(frame_count_ * 1000) / static_cast<float>(rate_timer_.milliseconds());
    frame_count_ = 0;
    rate_timer_.restart();
  }
}

float FpsCounter::longest_frame_seconds() const {
  return static_cast<float>(longest_frame_) / static_cast<float>(Timer::frequency());
}

}  // namespace corva
