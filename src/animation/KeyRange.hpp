#pragma once

namespace corva::g {

// The time range a controller takes from its tracks after reading: from a
// first time that depends on the controller class and a last time of 0, each
// track taken lowers the first time to its own first time and raises the last
// time to its own last time (the stored times, whatever its keys).
struct KeyRange {
  // Where the transformation, visibility and texture transformation
  // controllers start; the linear controllers start at the largest float.
  static constexpr float transformation_start = 100000.0f;
  static constexpr float largest_float = 3.4028235e38f;

  float first;
  float last = 0.0f;

  template <class Track>
  void take(const Track& track) {
    if (track.first_time() < first) first = track.first_time();
    if (track.last_time() > last) last = track.last_time();
  }
};

}  // namespace corva::g
