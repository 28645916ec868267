// Spans drawn as runs of consecutive texels (an unscaled picture), or of
// texels gathered along one row (a scaled or mirrored one), give the bytes
// of the per-pixel walk: random quads, clipped, partly outside the texture,
// nearly unscaled, scaled and mirrored, through every format, coverage and
// colour modulation of point sampling, each drawn by the routine as it is and
// by the same routine with the runs turned off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/rasteriser/RasterPixelOps.hpp"
#include "engine/rasteriser/RasterScan.hpp"
#include "engine/rasteriser/RasterShading.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using enum RasterSampling;
using enum RasterCoverage;
using enum RasterModulation;
using raster_test::Canvas;
using raster_test::Fixed;

// The routine's shader, counting the runs it shades.
template <class Pixels, RasterSampling Sampling, RasterCoverage Coverage, RasterModulation Modulation>
struct CountingShader : TexturedShader<Pixels, Sampling, Coverage, Modulation> {
  using Base = TexturedShader<Pixels, Sampling, Coverage, Modulation>;
  CountingShader(const RasterTexture& texture, const RasterColor& color, int* runs)
      : Base(texture, color), runs(runs) {}
  void ShadeRun(typename Base::Pixel* pixel, const std::uint32_t* texel, std::int64_t count) const {
    ++*runs;
    Base::ShadeRun(pixel, texel, count);
  }
  int* runs;
};

// The same shader drawing every span pixel by pixel.
template <class Pixels, RasterSampling Sampling, RasterCoverage Coverage, RasterModulation Modulation>
struct PerPixelShader : TexturedShader<Pixels, Sampling, Coverage, Modulation> {
  using TexturedShader<Pixels, Sampling, Coverage, Modulation>::TexturedShader;
  static constexpr bool kShadesTexelRuns = false;
};

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }

  // Texels the way pictures have them: mostly opaque or clear, with edges of
  // every alpha, the thresholds of skipping and storing among them.
  std::uint32_t Texel() {
    static constexpr std::array<std::uint32_t, 10> kAlphas = {0, 0, 255, 255, 255, 8, 9, 239, 240, 241};
    const std::uint32_t alpha = Chance(20) ? Bits() >> 24 : kAlphas[static_cast<std::size_t>(Int(0, 9))];
    std::uint32_t colour = Bits() & 0xFFFFFF;
    if (Chance(10)) colour &= 0x010001;  // channels at 0 and 1, which the white step holds at zero
    return alpha << 24 | colour;
  }
  // Destinations of every alpha, for the dividing blend of ARGB pixels.
  std::uint32_t Destination() { return Chance(70) ? Bits() | 0xFF000000 : Bits(); }

  // A pixel coordinate: on a pixel centre, halfway or anywhere between.
  double Coordinate(int low, int high) {
    const int whole = Int(low, high);
    switch (Int(0, 2)) {
      case 0: return whole;
      case 1: return whole + 0.5;
      default: return whole + Real(0, 1);
    }
  }

 private:
  std::mt19937 engine_;
};

// How a quad maps its texels: one per pixel (the runs' case), nearly so,
// scaled, or mirrored.
double TexelsPerPixel(Random& random) {
  static constexpr std::array<double, 8> kScales = {1, 1, 1, 1, 1.0 - 1.0 / 4096, 1.0 + 1.0 / 4096, 2, -1};
  return kScales[static_cast<std::size_t>(random.Int(0, 7))];
}

constexpr int kCanvasWidth = 61;  // odd, so that rows end in every phase of four
constexpr int kCanvasHeight = 37;

template <class Pixel>
Pixel RandomPixel(Random& random) {
  return static_cast<Pixel>(random.Destination());
}

// Draws random quads by both shaders onto copies of one random canvas and
// compares every pixel; returns the runs the routine drew.
template <class Pixels, RasterCoverage Coverage, RasterModulation Modulation>
int ExpectRunsDrawAsPixels(std::uint32_t seed) {
  using Pixel = typename Pixels::Pixel;
  Random random(seed);
  int runs = 0;
  for (int quad = 0; quad < 300; ++quad) {
    const int textureWidth = random.Int(1, 70), textureHeight = random.Int(1, 30);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth) * textureHeight);
    for (std::uint32_t& texel : texels) texel = random.Texel();
    const RasterTexture texture = MakeRasterTexture(texels.data(), textureWidth, textureHeight);
    const RasterColor colour = Modulation == Global ? RasterColor{random.Int(0, 255), random.Int(0, 255),
                                                                  random.Int(0, 255), random.Int(0, 255)}
                                                    : RasterColor{};

    Canvas<Pixel> ours(kCanvasWidth, kCanvasHeight, 0), perPixel(kCanvasWidth, kCanvasHeight, 0);
    for (Pixel& pixel : ours.pixels) pixel = RandomPixel<Pixel>(random);
    perPixel.pixels = ours.pixels;
    RasterClip clip = ours.Clip();
    if (random.Chance(40)) {  // a clip inside the canvas, cutting rows short
      clip.left = random.Int(0, kCanvasWidth / 2);
      clip.right = random.Int(clip.left, kCanvasWidth - 1);
      clip.top = random.Int(0, kCanvasHeight / 2);
      clip.bottom = random.Int(clip.top, kCanvasHeight - 1);
    }

    const double x0 = random.Coordinate(-10, kCanvasWidth - 5), y0 = random.Coordinate(-5, kCanvasHeight - 5);
    const double width = random.Coordinate(1, 75), height = random.Coordinate(1, 25);
    const double scale = TexelsPerPixel(random);
    // Mostly inside the texture, sometimes reaching past it: those spans keep their guards.
    const double u0 = random.Chance(80) ? random.Coordinate(0, std::max(0, textureWidth - static_cast<int>(width)))
                                        : random.Coordinate(-5, textureWidth);
    const double v0 = random.Coordinate(0, textureHeight - 1);
    const double uLeft = scale > 0 ? u0 : u0 + width, uRight = scale > 0 ? u0 + width * scale : u0;
    const double v1 = v0 + height * (random.Chance(70) ? 1 : random.Real(0.2, 1.5));
    const FixedVertex corners[4] = {Fixed(x0, y0, uLeft, v0), Fixed(x0 + width, y0, uRight, v0),
                                    Fixed(x0, y0 + height, uLeft, v1), Fixed(x0 + width, y0 + height, uRight, v1)};
    const FixedVertex first[3] = {corners[0], corners[1], corners[2]};
    const FixedVertex second[3] = {corners[1], corners[3], corners[2]};
    for (const FixedVertex* triangle : {first, second}) {
      RasterScanTriangle(triangle, ours.Bits(), ours.Pitch(), clip,
                         CountingShader<Pixels, Point, Coverage, Modulation>(texture, colour, &runs));
      RasterScanTriangle(triangle, perPixel.Bits(), perPixel.Pitch(), clip,
                         PerPixelShader<Pixels, Point, Coverage, Modulation>(texture, colour));
    }
    for (int y = 0; y < kCanvasHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x)
        if (ours.At(x, y) != perPixel.At(x, y)) {
          ADD_FAILURE() << "seed " << seed << ", quad " << quad << ": pixel (" << x << ", " << y << ") is 0x"
                        << std::hex << ours.At(x, y) << ", pixel by pixel 0x" << perPixel.At(x, y);
          return runs;
        }
  }
  return runs;
}

template <class Pixels, RasterCoverage Coverage, RasterModulation Modulation>
void ExpectSameBytes() {
  int runs = 0;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) runs += ExpectRunsDrawAsPixels<Pixels, Coverage, Modulation>(seed);
  EXPECT_GT(runs, 1000) << "the random quads hardly took the runs";
}

template <class Pixels>
void ExpectSameBytesInEveryMode() {
  ExpectSameBytes<Pixels, Opaque, None>();
  ExpectSameBytes<Pixels, Opaque, White>();
  ExpectSameBytes<Pixels, Opaque, Global>();
  ExpectSameBytes<Pixels, Blended, None>();
  ExpectSameBytes<Pixels, Blended, White>();
  ExpectSameBytes<Pixels, Blended, Global>();
  ExpectSameBytes<Pixels, Additive, None>();
  ExpectSameBytes<Pixels, Additive, White>();
  ExpectSameBytes<Pixels, Additive, Global>();
}

TEST(RasterTexelRuns, Argb8888PixelsAreThoseOfThePerPixelWalk) { ExpectSameBytesInEveryMode<Argb8888Pixels>(); }
TEST(RasterTexelRuns, Rgb888PixelsAreThoseOfThePerPixelWalk) { ExpectSameBytesInEveryMode<Rgb888Pixels>(); }
TEST(RasterTexelRuns, Rgb565PixelsAreThoseOfThePerPixelWalk) { ExpectSameBytesInEveryMode<Rgb565Pixels>(); }
TEST(RasterTexelRuns, Rgb555PixelsAreThoseOfThePerPixelWalk) { ExpectSameBytesInEveryMode<Rgb555Pixels>(); }

// Which spans are drawn as runs: one texel row, u stepping one texel a pixel
// within the drift; scaled and mirrored spans along one row too (gathered)
// where the shader takes its runs four pixels at a time, and not where it
// takes them pixel by pixel; never a filtered span, nor one shaded by vertex
// colours.
TEST(RasterTexelRuns, SpansAlongOneTexelRowAreDrawnAsRuns) {
  using FourAtATime = TexturedShader<Argb8888Pixels, Point, Opaque, None>;
  using PixelByPixel = TexturedShader<Argb8888Pixels, Point, Opaque, Global>;
  static_assert(FourAtATime::kShadesFourAtATime && !PixelByPixel::kShadesFourAtATime);
  using Interpolation = FourAtATime::Interpolation;
  std::vector<std::uint32_t> texels(64 * 4, 0xFF102030);
  const RasterTexture texture = MakeRasterTexture(texels.data(), 64, 4);
  struct Case {
    const char* what;
    std::uint32_t u;
    std::int32_t uStep, vStep;
    std::uint32_t v;
    bool runs;             // by a shader taking four pixels at a time
    bool runsPixelByPixel;  // by one taking them one by one
  };
  const Case cases[] = {
      {"one texel a pixel", 0x8000, 65536, 0, 0x18000, true, true},
      {"a unit short of it, as the steps of most widths", 0x8000, 65535, 0, 0x18000, true, true},
      {"the largest drift below", 0x8000, 65536 - kRasterTexelRunDrift, 0, 0x18000, true, true},
      {"the largest drift above", 0x8000, 65536 + kRasterTexelRunDrift, 0, 0x18000, true, true},
      {"past the drift", 0x8000, 65536 + kRasterTexelRunDrift + 1, 0, 0x18000, true, false},
      {"mirrored", 0x278000, -65536, 0, 0x18000, true, false},
      {"magnified", 0x8000, 32768, 0, 0x18000, true, false},
      {"v creeping inside its texel row", 0x8000, 65536, 16, 0x18000, true, true},
      {"v crossing into the next texel row", 0x8000, 65536, 16, 0x1FF00, false, false},
  };
  for (const Case& c : cases) {
    const Interpolation::Values values{c.u, c.v};
    const std::array<std::int32_t, 2> step{c.uStep, c.vStep};
    const Interpolation::Ends first{c.u, c.v};
    const Interpolation::Ends last{c.u + 39LL * c.uStep, c.v + 39LL * c.vStep};
    Canvas<std::uint32_t> canvas(40, 1, 0);
    EXPECT_EQ(RasterShadeTexelRuns(canvas.pixels.data(), 40, values, step, first, last, FourAtATime(texture, {})),
              c.runs)
        << c.what;
    EXPECT_EQ(canvas.At(39, 0), c.runs ? 0xFF102030u : 0u) << c.what;
    EXPECT_EQ(RasterShadeTexelRuns(canvas.pixels.data(), 40, values, step, first, last, PixelByPixel(texture, {})),
              c.runsPixelByPixel)
        << c.what;
  }
  static_assert(!TexturedShader<Argb8888Pixels, Filtered, Opaque, None>::kShadesTexelRuns);
  static_assert(!TexturedShader<Argb8888Pixels, Point, Blended, Vertex>::kShadesTexelRuns);
  static_assert(!TexturedShader<Argb8888Pixels, Point, Blended, Both>::kShadesTexelRuns);
}

// A run ends where u's drift carries it back onto the texel it stood on, and
// that texel is drawn twice, as by the per-pixel walk.
TEST(RasterTexelRuns, DriftRepeatsATexelWhereThePerPixelWalkDoes) {
  EXPECT_EQ(ConsecutiveTexels(0x8000, 0, 100), 100);
  EXPECT_EQ(ConsecutiveTexels(0x8000, -1, 1 << 20), 0x8001);
  EXPECT_EQ(ConsecutiveTexels(0, -1, 100), 1);
  EXPECT_EQ(ConsecutiveTexels(0xFFFF, 1, 100), 1);
  EXPECT_EQ(ConsecutiveTexels(0xFFFF - 10, 5, 100), 3);

  using Shader = TexturedShader<Argb8888Pixels, Point, Opaque, None>;
  std::vector<std::uint32_t> texels(8);
  for (std::uint32_t i = 0; i < 8; ++i) texels[i] = 0xFF000000 | i;
  const RasterTexture texture = MakeRasterTexture(texels.data(), 8, 1);
  // u from 0 by 65535: whole parts 0 0 1 2 3 4.
  const Shader::Interpolation::Values start{0, 0};
  const std::array<std::int32_t, 2> steps{65535, 0};
  const Shader::Interpolation::Ends first{0, 0}, last{5LL * 65535, 0};
  Canvas<std::uint32_t> canvas(6, 1, 0);
  EXPECT_TRUE(RasterShadeTexelRuns(canvas.pixels.data(), 6, start, steps, first, last, Shader(texture, {})));
  EXPECT_EQ(canvas.pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003,
                                                         0xFF000004}));
}

}  // namespace
