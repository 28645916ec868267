#include "core/AnimationRender.hpp"

#include <cmath>
#include <limits>

namespace corva::tidewell::core {

namespace {

// A box read from an animation file may hold anything; converting a float
// outside the int range is undefined, so it is cut first.
int truncated(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  constexpr auto lowest = static_cast<float>(std::numeric_limits<int>::min());
  constexpr auto beyond_highest = -lowest;  // 2^31, the first float above the int range
  if (value <= lowest) {
    return std::numeric_limits<int>::min();
  }
  if (value >= beyond_highest) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

}  // namespace

math::Rectangle2<int> AnimationRender::truncated_out_box() const {
  const math::Rectangle2<float> box = out_box();
  return {truncated(box.left), truncated(box.top), truncated(box.right), truncated(box.bottom)};
}

}  // namespace corva::tidewell::core
