#pragma once

// Small fixtures of the rasteriser tests: destinations, a texture image double,
// vertices from pixel coordinates, and pixels written as (alpha, red, green, blue).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/rasteriser/RasterSetup.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace raster_test {

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Every test draws through the filled table.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { Kite::InitRasterTable(); }
};

// A destination of width × height pixels, rows pitch bytes apart.
template <class Pixel>
struct Canvas {
  Canvas(int width, int height, Pixel fill, int pitchPixels = 0)
      : width(width), height(height), rowPixels(pitchPixels != 0 ? pitchPixels : width),
        pixels(static_cast<std::size_t>(rowPixels) * height, fill) {}

  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * rowPixels + x]; }
  void* Bits() { return pixels.data(); }
  std::int32_t Pitch() const { return rowPixels * static_cast<std::int32_t>(sizeof(Pixel)); }
  Kite::RasterClip Clip() const { return {0, 0, width - 1, height - 1}; }

  int width;
  int height;
  int rowPixels;
  std::vector<Pixel> pixels;
};

// The texture image double: its own pixels and flags, counting what the strip
// entry asks of it.
class TestImage : public Kite::RasterImage {
 public:
  TestImage(int width, int height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  TestImage(int width, int height, std::uint32_t fill)
      : TestImage(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)) {}

  void RescanAlphaFlags() override {
    ++rescans;
    transparent = semiTransparent = false;
    for (std::uint32_t pixel : pixels_) {
      const std::uint32_t alpha = pixel >> 24;
      transparent |= alpha == 0;
      semiTransparent |= alpha != 0 && alpha < 255;
    }
  }
  const std::uint32_t* GetBits() override {
    ++bitsRequests;
    return pixels_.data();
  }
  std::int32_t GetWidth() const override { return width_; }
  std::int32_t GetHeight() const override { return height_; }
  bool HasTransparentPixels() const override { return transparent; }
  bool HasSemiTransparentPixels() const override { return semiTransparent; }

  int rescans = 0;
  int bitsRequests = 0;
  bool transparent = false;
  bool semiTransparent = false;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

// A fixed-point vertex at pixel (x, y) with u, v in texels and a colour 0xAARRGGBB.
inline Kite::FixedVertex Fixed(double x, double y, double u = 0, double v = 0, std::uint32_t color = 0) {
  return Kite::RasterFixVertex({static_cast<float>(x), static_cast<float>(y), static_cast<float>(u),
                                static_cast<float>(v), color},
                               true, 1, 1, true);
}

}  // namespace raster_test

namespace raster_test {

// Where pixel (0, 0) samples a 4 × 4 texture, in texels.
enum class Sample {
  Centre,        // the centre of texel (0, 0)
  Corner,        // the point texels (0, 0), (1, 0), (0, 1) and (1, 1) share
  HalfwayRight,  // between the centres of texels (0, 0) and (1, 0)
  BelowTexture,  // row 4: past the last texel
  FarBelow,      // u 1.5, v 4.5: all four filter neighbours outside
};

// One pixel drawn by one routine over one destination pixel: the texture is
// uniform but for texel (1, 0), the three vertices carry the same colour.
struct PixelCase {
  const char* what;
  Kite::RasterFunc routine;
  std::uint32_t texel;
  std::uint32_t destination;
  std::uint32_t expected;
  std::uint32_t vertexColor = 0xFFFFFFFF;
  Kite::RasterColor global = {};
  Sample at = Sample::Centre;
  std::uint32_t neighbour = 0;  // texel (1, 0) when not 0
};

template <class Pixel>
Pixel DrawAtOrigin(const PixelCase& c) {
  std::vector<std::uint32_t> texels(16, c.texel);
  if (c.neighbour != 0) texels[1] = c.neighbour;
  const Kite::RasterTexture texture = Kite::MakeRasterTexture(texels.data(), 4, 4);
  const std::pair<double, double> starts[] = {{0.5, 0.5}, {1, 1}, {1, 0.5}, {0.5, 4.5}, {1.5, 4.5}};
  const auto [u, v] = starts[static_cast<int>(c.at)];
  const Kite::FixedVertex vertices[3] = {Fixed(0, 0, u, v, c.vertexColor), Fixed(3, 0, u + 3, v, c.vertexColor),
                                         Fixed(0, 3, u, v + 3, c.vertexColor)};
  const std::vector<Kite::FixedVertex> before(vertices, vertices + 3);
  Canvas<Pixel> canvas(4, 4, static_cast<Pixel>(c.destination));
  c.routine(vertices, canvas.Bits(), canvas.Pitch(), texture, c.global, canvas.Clip());
  EXPECT_EQ(std::memcmp(before.data(), vertices, sizeof vertices), 0) << c.what << ": the vertices were written";
  EXPECT_EQ(canvas.At(3, 3), static_cast<Pixel>(c.destination)) << c.what << ": a pixel outside was written";
  return canvas.At(0, 0);
}

template <class Pixel>
void ExpectPixels(const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases)
    EXPECT_EQ(DrawAtOrigin<Pixel>(c), static_cast<Pixel>(c.expected))
        << c.what << std::hex << ": expected 0x" << c.expected << ", got 0x" << DrawAtOrigin<Pixel>(c);
}

}  // namespace raster_test
