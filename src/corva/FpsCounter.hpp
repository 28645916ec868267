#pragma once

#include <cstdint>

#include "corva/Timer.hpp"

namespace corva {

// Frames per second and the longest frame of the last two seconds. The owner
// calls update() once per frame and then restarts frame_timer().
class FpsCounter {
 public:
  FpsCounter();

  void update();

  // The rate computed at the last half-second mark; 0 until then.
  float frames_per_second() const { return frames_per_second_; }
  float longest_frame_seconds() const;

  Timer& frame_timer() { return frame_timer_; }

 private:
  Timer frame_timer_;
  float frames_per_second_ = 0;
  std::uint64_t frame_count_ = 0;
  std::uint64_t longest_frame_ = 0;
  std::uint64_t half_second_;
  std::uint64_t two_seconds_;
  Timer rate_timer_;
  Timer window_timer_;
};

}  // namespace corva
