#pragma once

#include <memory>
#include <vector>

#include "corva/math/Vector2.hpp"

namespace corva::tidewell::gui {

// The keys of a manager; each list in ascending time: only its first and
// last entries decide the time range.
struct InterpolatorsKeys {
  struct PathKey {
    float time = 0;
    float x = 0;
    float y = 0;
  };
  struct ChannelKey {
    float time = 0;
    float value = 0;
  };
  std::vector<PathKey> path;
  std::vector<ChannelKey> channel1;
  std::vector<ChannelKey> channel2;
};

// One 2-D path curve and two float curves driven by a common clock; every
// curve starts and ends at rest. Once the clock passes the last key the
// outputs keep the values of the last update that was still within the
// range. Main thread only.
class InterpolatorsManager {
 public:
  InterpolatorsManager();
  ~InterpolatorsManager();
  InterpolatorsManager(const InterpolatorsManager&) = delete;
  InterpolatorsManager& operator=(const InterpolatorsManager&) = delete;

  // Replaces the keys, puts the clock back to 0 and evaluates there.
  void set_keys(const InterpolatorsKeys& keys);
  void update(float dt);
  // True without any key, or once the clock has passed the last key.
  bool is_finished() const;

  const math::Vector2<float>& position() const;
  float channel1() const;
  float channel2() const;
  bool path_empty() const;
  const InterpolatorsKeys& keys() const;
  float clock() const;
  // The first and last key time over all lists; hi < lo without keys.
  float range_lo() const;
  float range_hi() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
