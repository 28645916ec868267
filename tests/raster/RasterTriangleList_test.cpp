// The list entry and the drawing of triangles whose vertices share one colour:
// on random triangles, textures and destinations they give the bytes of the
// per-vertex routines and of one strip call per triangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/RasterSetup.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Canvas;
using raster_test::RasterTest;
using raster_test::TestImage;

constexpr int kSize = 48;

class Random {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }
  std::uint32_t Word() { return Next() << 16 ^ Next(); }
  float Between(float low, float high) { return low + (high - low) * static_cast<float>(Next() % 10000) / 10000.0f; }
  bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }

 private:
  std::uint32_t state_ = 1;
};

// Texels of every alpha, some opaque, some transparent.
std::vector<std::uint32_t> Texels(Random& random, int count) {
  std::vector<std::uint32_t> texels;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = random.Word();
    const std::uint32_t alpha = random.Chance(40) ? 0xFF : random.Chance(20) ? 0 : word >> 24;
    texels.push_back(alpha << 24 | (word & 0xFFFFFF));
  }
  return texels;
}

// Corners within `margin` pixels of the canvas, texture coordinates a little
// past the texture on either side.
RasterVertex Corner(Random& random, float margin, std::uint32_t color) {
  return {random.Between(-margin, kSize + margin), random.Between(-margin, kSize + margin), random.Between(-0.2f, 1.2f),
          random.Between(-0.2f, 1.2f), color};
}

Color GlobalColor(Random& random) {
  if (random.Chance(50)) return Color::White;
  const std::uint32_t word = random.Word();
  return Color(static_cast<int>(word >> 24), static_cast<int>(word >> 16 & 0xFF), static_cast<int>(word >> 8 & 0xFF),
               static_cast<int>(word & 0xFF));
}

struct Format {
  std::int32_t code;
  int bytes;
};
constexpr Format kFormats[] = {{kRasterFormat8888, 4}, {kRasterFormat888, 4}, {kRasterFormat565, 2},
                               {kRasterFormat555, 2}};

// The destination's bytes, filled at random.
std::vector<std::uint8_t> Destination(Random& random, const Format& format) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kSize * kSize * format.bytes));
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random.Next());
  return bytes;
}

// A triangle whose three vertices share a colour, inside the canvas: through
// the list entry, and through the per-vertex routine of its slot as the strip
// entry chose it for every triangle with vertex colours.
TEST_F(RasterTest, OneVertexColourDrawsTheBytesOfThePerVertexRoutine) {
  Random random;
  for (int round = 0; round < 4000; ++round) {
    const Format& format = kFormats[round % 4];
    const bool linear = random.Chance(50);
    const bool additive = random.Chance(30);
    TestImage texture(8, 8, Texels(random, 64));
    const Color color = GlobalColor(random);
    const std::uint32_t vertexColor = random.Chance(30) ? 0xFFFFFFFF : random.Word() | 1;
    RasterVertex corners[3];
    for (RasterVertex& corner : corners) corner = Corner(random, -1.0f, vertexColor);

    std::vector<std::uint8_t> listed = Destination(random, format), general = listed;
    const Rect clip(0, 0, kSize, kSize);
    RasterTriangleList(corners, 1, &texture, color, additive ? 1 : 0, clip, listed.data(), kSize * format.bytes,
                       format.code, linear);

    FixedVertex fixed[3];
    for (int k = 0; k < 3; ++k) fixed[k] = RasterFixVertex(corners[k], true, 8, 8, true);
    const RasterTexture record = MakeRasterTexture(texture.GetBits(), 8, 8);
    const RasterColor global{color.alpha, color.red, color.green, color.blue};
    const bool tinted = color != Color::White;
    const RasterClip bounds{0, 0, kSize - 1, kSize - 1};
    if (additive)
      RasterAdditiveTriangle(true, tinted, fixed, general.data(), kSize * format.bytes, record, global, format.code,
                             linear, bounds);
    else
      RasterTriangle(true, texture.transparent || texture.semiTransparent || linear, true, tinted, fixed,
                     general.data(), kSize * format.bytes, record, global, format.code, linear, bounds);
    ASSERT_EQ(listed, general) << "round " << round;
  }
}

// Triangles of no, one or three colours, clipped or not: a list call draws
// what one strip call per triangle draws.
TEST_F(RasterTest, AListDrawsAsOneStripCallPerTriangle) {
  Random random;
  for (int round = 0; round < 400; ++round) {
    const Format& format = kFormats[round % 4];
    const bool linear = random.Chance(50);
    const std::int32_t drawMode = random.Chance(20) ? 1 : 0;
    TestImage texture(16, 8, Texels(random, 128));
    const Color color = GlobalColor(random);
    std::vector<RasterVertex> corners;
    for (int triangle = 0; triangle < 20; ++triangle) {
      const std::uint32_t shared = random.Chance(30) ? 0 : random.Word();
      for (int k = 0; k < 3; ++k) corners.push_back(Corner(random, 10.0f, random.Chance(30) ? random.Word() : shared));
    }
    std::vector<std::uint8_t> listed = Destination(random, format), stripped = listed;
    const Rect clip(3, 2, kSize - 7, kSize - 5);
    const std::int32_t pitch = kSize * format.bytes;
    RasterTriangleList(corners.data(), 20, &texture, color, drawMode, clip, listed.data(), pitch, format.code, linear);
    for (std::size_t first = 0; first < corners.size(); first += 3) {
      const bool vertexColors =
          corners[first].color != 0 || corners[first + 1].color != 0 || corners[first + 2].color != 0;
      RasterTriangleStrip(&corners[first], 3, &texture, color, drawMode, clip, stripped.data(), pitch, format.code,
                          linear, vertexColors);
    }
    ASSERT_EQ(listed, stripped) << "round " << round;
  }
}

}  // namespace
