// The strip entry: flags, fixed-point conversion, strip order, clipping and fans,
// as the routines receive them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/RasterSetup.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_recorder.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::RecordedCall;
using raster_test::RecordingTable;
using raster_test::TestImage;

// Not a number and infinity have no fixed-point value, so the last test feeds them in as the
// coordinates that must make a triangle disappear.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The defaults describe plain drawing: no texture, opaque white, normal mode. A test therefore
// names only what it varies. Designated initialisers must follow the declaration order, so a field
// moved here breaks the calls that name it.
struct StripCall {
  std::vector<RasterVertex> vertices;
  RasterImage* texture = nullptr;
  Color color = Color::White;
  std::int32_t drawMode = 0;
  // Right and bottom are exclusive here; the routines receive 99 as the last column.
  Rect clip{0, 0, 100, 100};
  std::int32_t format = kRasterFormat8888;
  bool linear = false;
  bool vertexColors = false;
};

// The recorders are in place only while `recording` lives. The shared list is returned by value,
// because the next Draw clears it. The pitch of 400 is one row of the default clip, 100 pixels of
// 4 bytes.
std::vector<RecordedCall> Draw(const StripCall& call) {
  RecordingTable recording;
  int destination = 0;
  RasterTriangleStrip(call.vertices.data(), static_cast<std::int32_t>(call.vertices.size()), call.texture,
                      call.color, call.drawMode, call.clip, &destination, 400, call.format, call.linear,
                      call.vertexColors);
  return RecordingTable::calls();
}

// Strip order, not outline order: the quad gives the triangles (0, 1, 2) and (1, 3, 2), which
// share the edge between vertices 1 and 2.
const std::vector<RasterVertex> kQuad = {{10, 10, 0, 0}, {20, 10, 1, 0}, {10, 20, 0, 1}, {20, 20, 1, 1}};
const std::vector<RasterVertex> kTriangle = {{10, 10}, {20, 10}, {10, 20}};

// The feature bits of a recorded slot.
constexpr int kTextured = 16, kBlended = 8, kVertex = 4, kGlobal = 2, kLinear = 1;

// Additive drawing has routines of its own, outside the table.
TEST(RasterTriangleStrip, OnlyNormalDrawingUsesTheTable) {
  EXPECT_TRUE(Draw({.vertices = kTriangle, .drawMode = 1}).empty());
  EXPECT_TRUE(Draw({.vertices = kTriangle, .drawMode = 2}).empty());
  EXPECT_EQ(Draw({.vertices = kTriangle}).size(), 1u);
  // Two vertices complete no triangle.
  EXPECT_TRUE(Draw({.vertices = {kTriangle[0], kTriangle[1]}}).empty());
}

TEST(RasterTriangleStrip, TheGlobalColourCountsUnlessItIsOpaqueWhite) {
  EXPECT_EQ(Draw({.vertices = kTriangle, .color = Color(255, 255, 255, 255)})[0].slot & kGlobal, 0);
  // Only alpha differs from white, by one step, and that is enough to set the bit.
  const auto tinted = Draw({.vertices = kTriangle, .color = Color(255, 255, 255, 254)});
  EXPECT_EQ(tinted[0].slot & kGlobal, kGlobal);
  EXPECT_EQ(tinted[0].color.alpha, 254);
  // Every routine gets the colour record, also one that does not read it.
  const auto red = Draw({.vertices = kTriangle, .color = Color(255, 0, 0, 255)});
  EXPECT_EQ(red[0].color.red, 255);
  EXPECT_EQ(red[0].color.green, 0);
}

TEST(RasterTriangleStrip, TexturesWithAlphaOrFilteringAreBlended) {
  TestImage opaque(4, 4, 0xFF102030);
  // Masking with both bits also proves that the blended bit is clear.
  EXPECT_EQ(Draw({.vertices = kTriangle, .texture = &opaque})[0].slot & (kTextured | kBlended), kTextured);
  // The mask 31 keeps the five feature bits and drops the format block above them.
  EXPECT_EQ(Draw({.vertices = kTriangle, .texture = &opaque, .linear = true})[0].slot & 31,
            kTextured | kBlended | kLinear);
  // Alpha 0x80 raises the semi-transparent flag and alpha 0, below, the transparent one; either
  // alone must choose blending.
  TestImage translucent(4, 4, 0x80102030);
  EXPECT_EQ(Draw({.vertices = kTriangle, .texture = &translucent})[0].slot & kBlended, kBlended);
  TestImage holes(4, 4, 0x00102030);
  EXPECT_EQ(Draw({.vertices = kTriangle, .texture = &holes})[0].slot & kBlended, kBlended);
  // Untextured: never blended, whatever filtering says.
  EXPECT_EQ(Draw({.vertices = kTriangle, .linear = true, .vertexColors = true})[0].slot & 31,
            kVertex | kLinear);
  // The 555 formats fill the fourth block of 32 slots, so with no feature set the slot is 3 × 32 =
  // 96.
  EXPECT_EQ(Draw({.vertices = kTriangle, .format = kRasterFormat555})[0].slot, 96);
}

// The counters add up over both draws. The quad costs one rescan and two requests for bits; the
// triangle beyond the 100-pixel clip costs another rescan but no request.
TEST(RasterTriangleStrip, TheTextureIsAskedOnceForItsFlagsAndPerDrawnTriangleForItsBits) {
  TestImage texture(4, 4, 0xFF000000);
  EXPECT_EQ(Draw({.vertices = kQuad, .texture = &texture}).size(), 2u);
  EXPECT_EQ(texture.rescans, 1);
  EXPECT_EQ(texture.bitsRequests, 2);
  EXPECT_TRUE(Draw({.vertices = {{200, 200}, {210, 200}, {200, 210}}, .texture = &texture}).empty());
  EXPECT_EQ(texture.rescans, 2);
  EXPECT_EQ(texture.bitsRequests, 2);
}

TEST(RasterTriangleStrip, EveryTriangleOfTheStripKeepsTheFirstOnesWinding) {
  std::vector<RasterVertex> strip;
  // Whole-number division makes a zigzag: (10, 10), (10, 20), (20, 10), (20, 20), (30, 10).
  for (int i = 0; i < 5; ++i) strip.push_back({10.0f + 10 * (i / 2), 10.0f + 10 * (i % 2)});
  const auto calls = Draw({.vertices = strip});
  ASSERT_EQ(calls.size(), 3u);
  // The whole-pixel corners of each call: (0, 1, 2), (1, 3, 2), (2, 3, 4).
  auto corners = [](const RecordedCall& call) {
    std::vector<int> xy;
    for (const FixedVertex& v : call.vertices) xy.insert(xy.end(), {v.x >> 16, v.y >> 16});
    return xy;
  };
  EXPECT_EQ(corners(calls[0]), (std::vector<int>{10, 10, 10, 20, 20, 10}));
  // Taken in plain order, vertices 1, 2, 3 would turn the other way; exchanging the last two
  // restores the winding.
  EXPECT_EQ(corners(calls[1]), (std::vector<int>{10, 20, 20, 20, 20, 10}));
  EXPECT_EQ(corners(calls[2]), (std::vector<int>{20, 10, 20, 20, 30, 10}));
}

TEST(RasterTriangleStrip, VerticesAndTheTextureBecomeFixedPointRecords) {
  TestImage texture(64, 32, 0xFF000000);
  const auto calls = Draw({.vertices = {{10.5f, 20.25f, 0.5f, 0.25f, 0x80FF4020}, {40, 20.25f}, {10.5f, 30}},
                           .texture = &texture,
                           .vertexColors = true});
  ASSERT_EQ(calls.size(), 1u);
  const FixedVertex& v = calls[0].vertices[0];
  // 16.16 fixed point: 10.5 × 65536 = 688128.
  EXPECT_EQ(v.x, 688128);
  EXPECT_EQ(v.y, 1327104);
  // Texture coordinates are scaled to texels first: 0.5 × 64 = 32 texels, times 65536.
  EXPECT_EQ(v.u, 2097152);
  EXPECT_EQ(v.v, 524288);
  // Each channel keeps its 0 to 255 value in the whole part, so 0x80 becomes 0x800000.
  EXPECT_EQ(v.alpha, 0x800000);
  EXPECT_EQ(v.red, 0xFF0000);
  EXPECT_EQ(v.green, 0x400000);
  EXPECT_EQ(v.blue, 0x200000);
  const RasterTexture& t = calls[0].texture;
  // 64 is 2 to the 6th, hence 16 - 6 = 10. The masks are size minus one in the whole part: 63 and
  // 31 shifted left by 16.
  EXPECT_EQ(t.shift, 10);
  EXPECT_EQ(t.widthMask, 0x3F0000);
  EXPECT_EQ(t.heightMask, 0x1F0000);
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.count, 2048);
  EXPECT_EQ(t.height, 32);
  EXPECT_EQ(calls[0].clip.right, 99);
  EXPECT_EQ(calls[0].pitch, 400);

  EXPECT_EQ(RasterFixVertex({-0.25f, 0}, false, 0, 0, false).x, -16384);
  // A coordinate of exactly 1 stays at 64 texels, one past the last, and is not wrapped to 0.
  EXPECT_EQ(RasterFixVertex({0, 0, 1.0f, 0}, true, 64, 64, false).u, 4194304);
}

TEST(RasterTriangleStrip, TheShiftIsSixteenMinusTheWholeLogarithmOfTheWidth) {
  // Widths between powers of two round down: 100 lies between 64 and 128, giving 16 - 6 = 10.
  // Width 0 has no logarithm and is expected to act like 1.
  const std::pair<int, int> cases[] = {{0, 16}, {1, 16}, {2, 15}, {3, 15}, {64, 10}, {100, 10}, {127, 10}};
  for (auto [width, shift] : cases) EXPECT_EQ(MakeRasterTexture(nullptr, width, 1).shift, shift) << width;
  // A negative width must give an empty texture, not a count of -35.
  EXPECT_EQ(MakeRasterTexture(nullptr, -5, 7).count, 0);
}

// A polygon of n vertices gives n - 2 triangles, so five give three. Since (50, 0) lies on the
// clip's upper edge, vertices 0 and 1 coincide there, and the flat first triangle is still handed
// over.
TEST(RasterTriangleStrip, AClippedPolygonIsDrawnAsAFanAroundItsFirstVertex) {
  const auto calls = Draw({.vertices = {{-10, -10}, {50, 0}, {0, 50}}});
  ASSERT_EQ(calls.size(), 3u);  // a pentagon: (0, 1, 2), (0, 2, 3), (0, 3, 4)
  for (const RecordedCall& call : calls) EXPECT_EQ(call.vertices[0].x, 50 << 16);
  EXPECT_EQ(calls[0].vertices[1].x, 50 << 16);  // vertex 1 is the original (50, 0)
  EXPECT_EQ(calls[0].vertices[2].y, 50 << 16);  // vertex 2 is (0, 50)
  EXPECT_EQ(calls[1].vertices[1].y, 50 << 16);
  EXPECT_EQ(calls[2].vertices[2].y >> 16, 0);   // the corner at (0, 0) closes the fan
  // All three corners lie left of the clip, so no polygon remains.
  EXPECT_TRUE(Draw({.vertices = {{-10, -10}, {-50, 0}, {-1, 50}}}).empty());
}

// A coordinate that is not a finite number skips its triangle and no other;
// huge finite coordinates saturate at the limits of the fixed-point range.
TEST(RasterTriangleStrip, NonFiniteCoordinatesSkipTheirTriangle) {
  for (float bad : {kNaN, kInfinity, -kInfinity}) {
    std::vector<RasterVertex> strip = kQuad;
    strip[0].x = bad;
    EXPECT_EQ(Draw({.vertices = strip}).size(), 1u) << bad;  // (1, 3, 2) still drawn
    strip = kQuad;
    strip[3].y = bad;
    EXPECT_EQ(Draw({.vertices = strip}).size(), 1u) << bad;  // (0, 1, 2) still drawn
    TestImage texture(2, 2, 0xFF000000);
    // Vertex 1 belongs to both triangles, so a bad u there removes both when a texture is used.
    strip = kQuad;
    strip[1].u = bad;
    EXPECT_TRUE(Draw({.vertices = strip, .texture = &texture}).empty()) << bad;
    EXPECT_EQ(Draw({.vertices = strip}).size(), 2u) << "texture coordinates of untextured triangles are unused";
  }
  // 1e10 pixels is far beyond the 32768 or so that 16.16 can hold.
  EXPECT_EQ(RasterFixVertex({1e10f, -1e10f}, false, 0, 0, false).x, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(RasterFixVertex({1e10f, -1e10f}, false, 0, 0, false).y, std::numeric_limits<std::int32_t>::min());
  // 3e38 × 2^30 exceeds even the range of float, and the result must still be the limit.
  EXPECT_EQ(RasterFixVertex({0, 0, 3e38f, -3e38f}, true, 1 << 30, 1 << 30, false).u,
            std::numeric_limits<std::int32_t>::max());
}

}  // namespace
