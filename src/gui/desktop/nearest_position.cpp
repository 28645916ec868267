/*
 * Finds the closest of a list of whole-pixel points by a linear scan, and converts points between
 * whole and fractional pixels.
 */
#include "gui/desktop/nearest_position.hpp"

#include <climits>
#include <cmath>

namespace corva::tidewell::gui {

math::Point2<int> nearest_position(const math::Point2<int>& from, const std::vector<math::Point2<int>>& positions,
                                   const math::Point2<int>& otherwise) {
  math::Point2<int> best = otherwise;
  int best_distance = INT_MAX;
  for (const math::Point2<int>& position : positions) {
    const double dx = position.x - from.x, dy = position.y - from.y;
    // Truncation turns near misses into ties: offsets (3, 4) and (4, 4) both give 5, the second
    // from 5.66, so the earlier position is kept.
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (distance < best_distance) {
      best_distance = distance;
      best = position;
    }
  }
  return best;
}

math::Point2<int> rounded_point(const math::Point2<float>& point) {
  return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

math::Point2<float> float_point(const math::Point2<int>& point) {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

}  // namespace corva::tidewell::gui
