// Clipping a triangle to the clip bounds, in floating point.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/RasterSetup.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::RasterTest;

// The result of one clipping call. The vertices point either to the caller's own vertices or into
// the shared clip pool, so they own nothing.
struct Clipped {
  std::vector<const RasterVertex*> vertices;
  std::uint32_t created;  // pool records taken
};

// Clips against left 0, top 0 and the given right and bottom. The vertices come in by reference
// and their addresses may end up in the result, so callers pass named variables that live as long
// as the result is used.
Clipped Clip(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float right = 99,
             float bottom = 99) {
  const RasterVertex* triangle[4] = {&a, &b, &c, nullptr};
  // One place more than the largest polygon, for the null pointer that ends the list; the null is
  // expected only when something is left.
  const RasterVertex* output[kRasterPolygonSize + 1];
  const std::uint32_t n = RasterClipTriangle(output, triangle, 0, right, 0, bottom);
  Clipped clipped{{output, output + n}, gRasterClipPoolCount};
  if (n != 0) {
    EXPECT_EQ(output[n], nullptr);
  }
  return clipped;
}

// Tells a cut from an original by address: created vertices lie inside the pool array, the
// caller's do not.
bool IsCreated(const RasterVertex* vertex) {
  return vertex >= gRasterClipPool && vertex < gRasterClipPool + kRasterClipPoolSize;
}

void ExpectAt(const RasterVertex* vertex, float x, float y) {
  EXPECT_NEAR(vertex->x, x, 1e-5);
  EXPECT_NEAR(vertex->y, y, 1e-5);
}

TEST(RasterClipping, ATriangleInsideComesBackAsItIs) {
  const RasterVertex a{1, 2}, b{50, 3}, c{20, 80};
  const Clipped clipped = Clip(a, b, c);
  EXPECT_EQ(clipped.vertices, (std::vector<const RasterVertex*>{&a, &b, &c}));
  // With nothing to cut, the caller's pointers come back in order and the pool is not touched.
  EXPECT_EQ(clipped.created, 0u);
}

TEST(RasterClipping, CutsAreCreatedVerticesInPolygonOrder) {
  // Only a lies left of x = 0. The edge from a to b crosses at y = 0, the edge from c back to a
  // halfway at y = 5, so a is replaced by two cuts, one at each end of the list.
  const RasterVertex a{-10, 0}, b{10, 0}, c{10, 10};
  const Clipped clipped = Clip(a, b, c);
  ASSERT_EQ(clipped.vertices.size(), 4u);
  EXPECT_TRUE(IsCreated(clipped.vertices[0]));
  ExpectAt(clipped.vertices[0], 0, 0);
  EXPECT_EQ(clipped.vertices[1], &b);
  EXPECT_EQ(clipped.vertices[2], &c);
  EXPECT_TRUE(IsCreated(clipped.vertices[3]));
  ExpectAt(clipped.vertices[3], 0, 5);
}

TEST(RasterClipping, AVertexOnTheBoundIsInside) {
  const RasterVertex on{99, 10}, a{50, 0}, b{50, 20};
  // The bounds are inclusive: x = 99 keeps the original vertex, while 99.5 is replaced by a cut.
  EXPECT_EQ(Clip(on, a, b).vertices[0], &on);
  const RasterVertex beyond{99.5f, 10};
  EXPECT_NE(Clip(beyond, a, b).vertices[0], &beyond);

  // Touching the left bound with one vertex: the vertex and two copies of it.
  const RasterVertex touching{0, 5}, c{-10, 0}, d{-10, 10};
  const Clipped three = Clip(touching, c, d);
  ASSERT_EQ(three.vertices.size(), 3u);
  for (const RasterVertex* vertex : three.vertices) ExpectAt(vertex, 0, 5);
}

TEST(RasterClipping, VerticesOnABoundNextToOnesBeyondItAreCopied) {
  // Here b lies on the top bound and c on the left one, both next to a, which is beyond both. Each
  // is kept and also copied as a cut, and the corner (0, 0) completes the five.
  const RasterVertex a{-10, -10}, b{50, 0}, c{0, 50};
  const Clipped clipped = Clip(a, b, c);
  ASSERT_EQ(clipped.vertices.size(), 5u);
  EXPECT_TRUE(IsCreated(clipped.vertices[0]));
  ExpectAt(clipped.vertices[0], 50, 0);
  EXPECT_EQ(clipped.vertices[1], &b);
  EXPECT_EQ(clipped.vertices[2], &c);
  EXPECT_TRUE(IsCreated(clipped.vertices[3]));
  ExpectAt(clipped.vertices[3], 0, 50);
  ExpectAt(clipped.vertices[4], 0, 0);
}

TEST(RasterClipping, ATriangleAcrossAllFourBoundsGivesAHeptagon) {
  const RasterVertex a{-30, 30}, b{60, -40}, c{140, 150};
  const Clipped clipped = Clip(a, b, c);
  EXPECT_EQ(clipped.vertices.size(), 7u);
  // The cuts are computed in floating point, so they may miss a bound by a tiny amount.
  for (const RasterVertex* vertex : clipped.vertices) {
    EXPECT_GE(vertex->x, -1e-4);
    EXPECT_LE(vertex->x, 99 + 1e-4);
    EXPECT_GE(vertex->y, -1e-4);
    EXPECT_LE(vertex->y, 99 + 1e-4);
  }
  // Every x is negative, so the left bound removes the whole triangle and the result is empty.
  const RasterVertex far{-5, -5}, far2{-50, 2}, far3{-7, 90};
  EXPECT_TRUE(Clip(far, far2, far3).vertices.empty());
}

TEST(RasterClipping, SplitsInterpolateEveryFieldAndTruncateColourBytes) {
  const RasterVertex inside{10, 4, 1.0f, 0.5f, 0xFFFFFFFF}, outside{-10, 0, 0.0f, 0.0f, 0x00000000};
  RasterVertex created;
  // x = 0 is halfway from 10 to -10, so each field is the mean of both ends: y = (4 + 0) / 2 = 2.
  // A colour byte of 255 gives 127.5, which is cut down to 0x7F.
  RasterSplitAtX(&created, inside, outside, 0);
  EXPECT_FLOAT_EQ(created.x, 0);
  EXPECT_FLOAT_EQ(created.y, 2);
  EXPECT_FLOAT_EQ(created.u, 0.5f);
  EXPECT_FLOAT_EQ(created.v, 0.25f);
  EXPECT_EQ(created.color, 0x7F7F7F7Fu);
  // Cutting at y = 2 meets the same halfway point, so x must come out as 0.
  RasterSplitAtY(&created, inside, outside, 2);
  EXPECT_FLOAT_EQ(created.x, 0);
}

// A pixel exactly on a right or bottom edge is left out: cut at the clip
// rectangle's last column and row, a quad over it would miss them. Quads on
// the rectangle and beyond it, whole or half a pixel off, fill exactly its
// pixels, in either pixel size.
TEST_F(RasterTest, AQuadOverTheClipRectangleFillsItsLastColumnAndRow) {
  constexpr std::uint32_t kBackground = 0x11223344u, kFill = 0xFF00FF00u;
  // Position (3, 2) and size 9 × 7: columns 3 to 11 and rows 2 to 8 must be filled.
  const Rect clip(3, 2, 9, 7);
  // Zero puts the edges on the rectangle itself, 0.5 moves them half a pixel out, and 40 reaches
  // far beyond the canvas.
  for (const float extra : {0.0f, 0.5f, 40.0f}) {
    const float left = static_cast<float>(clip.x) - extra, top = static_cast<float>(clip.y) - extra;
    const float right = static_cast<float>(clip.x + clip.width) + extra;
    const float bottom = static_cast<float>(clip.y + clip.height) + extra;
    const RasterVertex quad[4] = {
        {left, top, 0, 0, kFill}, {right, top, 0, 0, kFill}, {left, bottom, 0, 0, kFill}, {right, bottom, 0, 0, kFill}};
    raster_test::Canvas<std::uint32_t> wide(16, 12, kBackground);
    RasterTriangleStrip(quad, 4, nullptr, Color::White, 0, clip, wide.Bits(), wide.Pitch(), kRasterFormat8888, false,
                        true);
    raster_test::Canvas<std::uint16_t> narrow(16, 12, 0x1234);
    RasterTriangleStrip(quad, 4, nullptr, Color::White, 0, clip, narrow.Bits(), narrow.Pitch(), kRasterFormat565,
                        false, true);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inside = clip.Contains(x, y);
        EXPECT_EQ(wide.At(x, y), inside ? kFill : kBackground) << extra << " at " << x << ", " << y;
        // The opaque green fill is 0x07E0 in 5-6-5: all six green bits set, red and blue clear.
        EXPECT_EQ(narrow.At(x, y), inside ? 0x07E0 : 0x1234) << extra << " at " << x << ", " << y;
      }
  }
}

}  // namespace
