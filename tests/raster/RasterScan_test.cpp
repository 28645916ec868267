// The walk every routine shares: which pixels a triangle covers, and the values
// interpolated at them.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/rasteriser/RasterScan.hpp"
#include "raster_test_support.hpp"

namespace {

using Kite::FixedVertex;
using Kite::RasterClip;
using raster_test::Fixed;

using Interpolation = Kite::RasterInterpolation<true, false>;
using Point = std::pair<int, int>;
using Visits = std::map<Point, Interpolation::Values>;

// Records every pixel the walk hands over, with its values.
template <class PixelType>
struct RecordingShader {
  using Interpolation = ::Interpolation;
  using Pixel = PixelType;
  bool SpanIsSafe(const Interpolation::Ends&, const Interpolation::Ends&) const { return true; }
  template <bool Guarded>
  void Shade(Pixel& pixel, const Interpolation::Values& values) const {
    const auto index = &pixel - origin;
    (*visits)[{static_cast<int>(index % rowPixels), static_cast<int>(index / rowPixels)}] = values;
  }
  Pixel* origin;
  std::ptrdiff_t rowPixels;
  Visits* visits;
};

template <class Pixel = std::uint32_t>
Visits Walk(std::vector<FixedVertex> triangle, std::int32_t pitch = 64 * sizeof(Pixel),
            RasterClip clip = {0, 0, 63, 63}) {
  std::vector<Pixel> destination(static_cast<std::size_t>(pitch) / sizeof(Pixel) * 64);
  Visits visits;
  const std::ptrdiff_t rowPixels = pitch / static_cast<std::ptrdiff_t>(sizeof(Pixel));
  Kite::RasterScanTriangle(triangle.data(), destination.data(), pitch, clip,
                           RecordingShader<Pixel>{destination.data(), rowPixels, &visits});
  return visits;
}

// Pixels whose whole coordinates satisfy covers(x, y).
template <class Covers>
std::vector<Point> PixelsWhere(Covers covers) {
  std::vector<Point> points;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (covers(x, y)) points.push_back({x, y});
  return points;
}

std::vector<Point> Keys(const Visits& visits) {
  std::vector<Point> points;
  for (const auto& [point, values] : visits) points.push_back(point);
  std::sort(points.begin(), points.end(),
            [](Point a, Point b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  return points;
}

const auto kHalfOfTen = [](int x, int y) { return y < 10 && x <= 9 - y; };

TEST(RasterScan, TopAndLeftEdgesAreDrawnRightAndBottomEdgesAreNot) {
  // Row y covers pixels 0 to 9 − y: the pixel on the diagonal is not drawn.
  const Visits visits = Walk({Fixed(0, 0), Fixed(10, 0), Fixed(0, 10)});
  EXPECT_EQ(visits.size(), 55u);
  EXPECT_EQ(Keys(visits), PixelsWhere(kHalfOfTen));

  // Half a pixel to the right: row y from pixel 1 to 10 − y.
  EXPECT_EQ(Keys(Walk({Fixed(0.5, 0), Fixed(10.5, 0), Fixed(0.5, 10)})),
            PixelsWhere([](int x, int y) { return y < 10 && x >= 1 && x <= 10 - y; }));
}

TEST(RasterScan, EitherSideOfTheLongEdgeCoversTheSamePixels) {
  // Long edge on the right (x = 10): row y from pixel y to 9.
  EXPECT_EQ(Keys(Walk({Fixed(10, 0), Fixed(0, 0), Fixed(10, 10)})),
            PixelsWhere([](int x, int y) { return y < 10 && x >= y && x <= 9; }));
  // The diagonal as the long edge on the left: the same 55 pixels.
  EXPECT_EQ(Keys(Walk({Fixed(0, 0), Fixed(10, 0), Fixed(10, 10)})),
            PixelsWhere([](int x, int y) { return y < 10 && x >= y && x <= 9; }));
}

TEST(RasterScan, TrianglesWithoutRowsOrWidthDrawNothing) {
  EXPECT_TRUE(Walk({Fixed(0, 3.1), Fixed(10, 3.5), Fixed(0, 3.9)}).empty());   // between two rows
  EXPECT_TRUE(Walk({Fixed(0, 3.0), Fixed(10, 3.5), Fixed(0, 3.5)}).empty());   // row 3 meets only the apex
  EXPECT_TRUE(Walk({Fixed(0, 0), Fixed(5, 5), Fixed(10, 10)}).empty());        // collinear
  EXPECT_EQ(Keys(Walk({Fixed(0, 3.0), Fixed(10, 3.0), Fixed(0, 3.5)})),
            PixelsWhere([](int x, int y) { return y == 3 && x <= 9; }));
}

TEST(RasterScan, InterpolatedValuesCarryTheTruncationsOfTheFixedPointSteps) {
  FixedVertex a = Fixed(0, 0), b = Fixed(10, 0), c = Fixed(0, 10);
  b.red = 255 << 16;
  const Visits visits = Walk({a, b, c});
  const auto red = [&](int x, int y) { return static_cast<std::int32_t>(visits.at({x, y})[Interpolation::kRed]); };
  EXPECT_EQ(red(1, 0) - red(0, 0), 1671167);
  EXPECT_EQ(red(9, 0), 15040503);  // just under 229.5

  // The single pixel of this triangle lies on its left edge, where red is 0; the
  // steps carry it below zero.
  FixedVertex d = Fixed(1.0, 5.0), e = Fixed(2.0, 9.5), f = Fixed(1.0, 6.5);
  e.red = 255 << 16;
  const Visits one = Walk({d, e, f});
  ASSERT_EQ(Keys(one), (std::vector<Point>{{1, 6}}));
  EXPECT_EQ(static_cast<std::int32_t>(one.at({1, 6})[Interpolation::kRed]), -85);
}

TEST(RasterScan, RowsArePitchBytesApartRoundedDownToWholePixels) {
  const std::vector<FixedVertex> triangle = {Fixed(0, 0), Fixed(2, 0), Fixed(0, 2)};
  const std::vector<Point> expected = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(Keys(Walk<std::uint32_t>(triangle, 402)), expected);   // 100 pixels a row
  EXPECT_EQ(Keys(Walk<std::uint16_t>(triangle, 402)), expected);   // 201 pixels a row
  EXPECT_EQ(Keys(Walk<std::uint16_t>(triangle, 641)), expected);   // 320 pixels a row
}

// The clip rectangle cuts rows and spans; what remains carries exactly the
// values the full walk gives those pixels.
TEST(RasterScan, ClippingSkipsPixelsWithoutChangingTheOthers) {
  FixedVertex a = Fixed(1.25, 2.5, 0, 0, 0x10203040), b = Fixed(40.5, 7.75, 0, 0, 0xFF80FF00),
              c = Fixed(9.0, 50.25, 0, 0, 0x80FF00FF);
  const Visits full = Walk({a, b, c});
  const RasterClip clip{6, 11, 20, 30};
  const Visits clipped = Walk({a, b, c}, 256, clip);
  ASSERT_FALSE(clipped.empty());
  std::size_t inside = 0;
  for (const auto& [point, values] : full) {
    const bool in = point.first >= clip.left && point.first <= clip.right && point.second >= clip.top &&
                    point.second <= clip.bottom;
    if (!in) continue;
    ++inside;
    ASSERT_TRUE(clipped.count(point)) << point.first << "," << point.second;
    EXPECT_EQ(clipped.at(point), values);
  }
  EXPECT_EQ(clipped.size(), inside);
}

// A sliver whose edge steps wrap gives meaningless spans; they stay in the clip.
TEST(RasterScan, WrappedSliversStayInsideTheClip) {
  FixedVertex a{}, b{}, c{};
  a.x = -0x7FFFFFFF, a.y = 0x50000;
  b.x = 0x7FFFFFFF, b.y = 0x50001;
  c.x = 0x10000, c.y = 0x60000;
  const Visits visits = Walk({a, b, c}, 256, {2, 2, 9, 9});
  for (const auto& [point, values] : visits) {
    EXPECT_GE(point.first, 2);
    EXPECT_LE(point.first, 9);
    EXPECT_GE(point.second, 2);
    EXPECT_LE(point.second, 9);
  }
}

}  // namespace
