#pragma once

#include <vector>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::gui {

// The first of the positions nearest to the point, distances truncated to
// whole pixels (a later one wins only when strictly nearer); `otherwise`
// when there are none.
math::Point2<int> nearest_position(const math::Point2<int>& from, const std::vector<math::Point2<int>>& positions,
                                   const math::Point2<int>& otherwise);

// Whole pixels, halves away from zero.
math::Point2<int> rounded_point(const math::Point2<float>& point);

math::Point2<float> float_point(const math::Point2<int>& point);

}  // namespace corva::tidewell::gui
