// Additive drawing through the strip entry: the texel, weighted by its alpha
// and modulated by the colours, is added to the destination channel by
// channel, for every destination format.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Argb;
using raster_test::Canvas;
using raster_test::RasterTest;
using raster_test::TestImage;

constexpr std::int32_t kAdditive = 1;

struct AdditiveCase {
  const char* what;
  std::int32_t format;
  std::uint32_t texel;
  std::uint32_t destination;
  std::uint32_t expected;
  Color color = Color::White;
  std::uint32_t vertexColor = 0;
  bool linear = false;
};

// A quad over the whole 4 × 4 destination; the pixel at (1, 1).
template <class Pixel>
Pixel DrawnPixel(const AdditiveCase& c) {
  TestImage texture(4, 4, c.texel);
  const std::uint32_t v = c.vertexColor;
  const RasterVertex quad[4] = {
      {-0.5f, -0.5f, 0, 0, v}, {3.5f, -0.5f, 1, 0, v}, {-0.5f, 3.5f, 0, 1, v}, {3.5f, 3.5f, 1, 1, v}};
  Canvas<Pixel> canvas(4, 4, static_cast<Pixel>(c.destination));
  RasterTriangleStrip(quad, 4, &texture, c.color, kAdditive, Rect(0, 0, 4, 4), canvas.Bits(), canvas.Pitch(),
                      c.format, c.linear, v != 0);
  return canvas.At(1, 1);
}

TEST_F(RasterTest, AdditiveTexturesAddTheirWeightedColourToEveryFormat) {
  const std::vector<AdditiveCase> wide = {
      // Red saturates, green and blue add half of the texel; the alpha byte stays.
      {"8888", kRasterFormat8888, Argb(128, 0x40, 0x20, 0x10), Argb(0x80, 0xF0, 0x10, 0x10),
       Argb(0x80, 0xFF, 0x20, 0x18)},
      {"8888 over transparent black", kRasterFormat8888, Argb(255, 0x40, 0x20, 0x10), 0, Argb(0, 0x40, 0x20, 0x10)},
      {"888", kRasterFormat888, Argb(128, 0x40, 0x20, 0x10), Argb(0, 0xF0, 0x10, 0x10), Argb(0xFF, 0xFF, 0x20, 0x18)},
      {"transparent texel", kRasterFormat8888, Argb(0, 0xFF, 0xFF, 0xFF), Argb(255, 1, 2, 3), Argb(255, 1, 2, 3)},
      // The colour's channels and alpha scale the texel and its weight:
      // (c × m) >> 8 each, so a modulator of 255 leaves 254 of 255.
      {"global colour", kRasterFormat8888, Argb(255, 0x80, 0x80, 0x80), Argb(255, 0, 0, 0),
       Argb(255, 0x3F, 0x00, 0x7E), Color(128, 0, 255, 255)},
      {"global alpha", kRasterFormat8888, Argb(255, 0x80, 0x80, 0x80), Argb(255, 0, 0, 0),
       Argb(255, 0x3F, 0x3F, 0x3F), Color(255, 255, 255, 128)},
      {"vertex colour", kRasterFormat8888, Argb(255, 0x80, 0x80, 0x80), Argb(255, 0x10, 0x10, 0x10),
       Argb(255, 0x4F, 0x10, 0x10), Color::White, Argb(255, 128, 0, 0)},
      {"filtered", kRasterFormat8888, Argb(255, 0x80, 0x80, 0x80), Argb(255, 0x10, 0x10, 0x10),
       Argb(255, 0x8F, 0x8F, 0x8F), Color::White, 0, true},
  };
  for (const AdditiveCase& c : wide) EXPECT_EQ(DrawnPixel<std::uint32_t>(c), c.expected) << c.what << std::hex;

  const std::vector<AdditiveCase> narrow = {
      // 5-6-5: red full already, green 8 + 8, blue 1 + 1 in the pixel's own units.
      {"565", kRasterFormat565, Argb(255, 0x80, 0x20, 0x08), 0xF800 | (8 << 5) | 1, 0xF800 | (16 << 5) | 2},
      {"555", kRasterFormat555, Argb(255, 0x80, 0x20, 0x08), (4 << 10) | (4 << 5) | 1,
       (20 << 10) | (8 << 5) | 2},
  };
  for (const AdditiveCase& c : narrow)
    EXPECT_EQ(DrawnPixel<std::uint16_t>(c), static_cast<std::uint16_t>(c.expected)) << c.what << std::hex;
}

TEST_F(RasterTest, OtherDrawModesAndUntexturedAdditiveTrianglesDrawNothing) {
  const RasterVertex triangle[3] = {{0, 0, 0, 0, 0xFFFFFFFF}, {3, 0, 1, 0, 0xFFFFFFFF}, {0, 3, 0, 1, 0xFFFFFFFF}};
  TestImage texture(4, 4, Argb(255, 0x40, 0x40, 0x40));
  struct Case {
    std::int32_t drawMode;
    RasterImage* texture;
  };
  for (const Case c : {Case{2, &texture}, Case{1, nullptr}, Case{-1, &texture}}) {
    Canvas<std::uint32_t> canvas(4, 4, Argb(255, 1, 2, 3));
    RasterTriangleStrip(triangle, 3, c.texture, Color::White, c.drawMode, Rect(0, 0, 4, 4), canvas.Bits(),
                        canvas.Pitch(), kRasterFormat8888, false, true);
    EXPECT_EQ(canvas.pixels, std::vector<std::uint32_t>(16, Argb(255, 1, 2, 3))) << c.drawMode;
  }
}

}  // namespace
