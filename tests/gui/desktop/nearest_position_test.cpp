// The nearest of a set of places: where the idle seller parks and through
// which exit a customer leaves the beach.

#include <gtest/gtest.h>

#include <vector>

#include "gui/desktop/nearest_position.hpp"

namespace {

using corva::math::Point2;
using corva::tidewell::gui::nearest_position;

struct NearestCase {
  const char* what;
  std::vector<Point2<int>> positions;
  Point2<int> expected;
};

TEST(NearestPosition, TakesTheFirstOfTheNearestInWholePixels) {
  const Point2<int> from{100, 100};
  const Point2<int> otherwise{-1, -1};
  const NearestCase cases[] = {
      {"no places: the fallback", {}, otherwise},
      {"the nearer wins", {{200, 100}, {130, 100}}, {130, 100}},
      {"equal distances keep the first", {{110, 100}, {90, 100}, {100, 110}}, {110, 100}},
      // 2.83 and 2.24 both truncate to 2.
      {"distances compared truncated", {{102, 102}, {101, 102}}, {102, 102}},
      {"far away still counts", {{5000, -4000}}, {5000, -4000}},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Point2<int> found = nearest_position(from, c.positions, otherwise);
    EXPECT_EQ(found.x, c.expected.x);
    EXPECT_EQ(found.y, c.expected.y);
  }
}

}  // namespace
