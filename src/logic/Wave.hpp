#pragma once

#include <limits>

namespace corva::tidewell::logic {

// One wave of a level's customers (or of its sharks): how many come, and the
// time from this wave's start to the next one's.
struct Wave {
  Wave() = default;
  Wave(int minimum_count, int maximum_count, float interval_to_next)
      : minimum(minimum_count), maximum(maximum_count), interval(interval_to_next) {}

  int minimum = 0;
  int maximum = 0;
  // Seconds; a wave made without arguments never lets the next one start.
  float interval = std::numeric_limits<float>::max();
};

}  // namespace corva::tidewell::logic
