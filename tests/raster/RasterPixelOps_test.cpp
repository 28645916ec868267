// The per-pixel operations: texel fetches, modulation, the 32-bit store and
// blends, the 16-bit packs and blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/rasteriser/RasterPixelOps.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Argb;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

struct Texture {
  Texture(int width, int height, std::uint32_t fill)
      : texels(static_cast<std::size_t>(width) * height, fill),
        record(MakeRasterTexture(texels.data(), width, height)) {}
  std::uint32_t& At(int x, int y) { return texels[static_cast<std::size_t>(y) * record.width + x]; }
  std::uint32_t Filtered(std::int32_t u, std::int32_t v) const { return FilteredTexel(u, v, RasterTexels(record)); }
  std::vector<std::uint32_t> texels;
  RasterTexture record;
};

TEST(RasterPixelOps, FixedFloor16RoundsTowardMinusInfinity) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0x18000, 0x10000}, {0x10000, 0x10000}, {1, 0},
                                                         {0, 0},             {-1, -0x10000},     {-0x8000, -0x10000},
                                                         {-0x10000, -0x10000}, {-0x10001, -0x20000}};
  for (auto [x, floor] : cases) EXPECT_EQ(FixedFloor16(x), floor) << x;
}

TEST(RasterPixelOps, PointTexelTestsOnlyTheWholeIndex) {
  Texture texture(4, 3, 0);
  for (int i = 0; i < 12; ++i) texture.texels[i] = 0x1000 + i;
  const RasterTexels texels(texture.record);
  EXPECT_EQ(PointTexel(0x28000, 0x10000, texels), 0x1006u);  // column 2 of row 1
  EXPECT_EQ(PointTexel(4 << 16, 1 << 16, texels), 0x1008u);  // column 4 of row 1: column 0 of row 2
  EXPECT_EQ(PointTexel(0, 3 << 16, texels), 0u);             // row 3 = height
  EXPECT_EQ(PointTexel(0xFFFF0000, 0, texels), 0u);          // a value below zero, read unsigned
}

TEST(RasterPixelOps, FilteredTexelIsAnAlphaWeightedPremultipliedSample) {
  Texture white(4, 4, kWhite);
  EXPECT_EQ(white.Filtered(0x18000, 0x18000), Argb(254, 253, 253, 253));  // a texel centre
  EXPECT_EQ(white.Filtered(0x20000, 0x10000), Argb(252, 251, 251, 251));  // shared by four texels

  Texture coloured(4, 4, Argb(255, 17, 34, 51));
  EXPECT_EQ(coloured.Filtered(0x8000, 0x8000), Argb(254, 16, 33, 50));

  // Halfway between the centres of a white texel and its neighbour at the row's
  // centre: a black neighbour adds its weight, a transparent one nothing.
  Texture pair(4, 4, kWhite);
  pair.At(2, 1) = kBlack;
  EXPECT_EQ(pair.Filtered(0x20000, 0x18000), Argb(254, 126, 126, 126));
  pair.At(2, 1) = 0x00FFFFFF;
  EXPECT_EQ(pair.Filtered(0x20000, 0x18000), Argb(127, 126, 126, 126));
  pair.At(2, 1) = 0;
  EXPECT_EQ(pair.Filtered(0x20000, 0x18000), Argb(127, 126, 126, 126));
}

TEST(RasterPixelOps, FilteredTexelBordersRunIntoNeighbouringRowsAndFadeAboveAndBelow) {
  // Opaque red at the end of row 0, opaque blue at the start of row 1.
  Texture marked(4, 4, 0);
  marked.At(3, 0) = Argb(255, 255, 0, 0);
  marked.At(0, 1) = Argb(255, 0, 0, 255);
  EXPECT_EQ(marked.Filtered(0x8000, 0x18000), Argb(254, 0, 0, 253));  // centre of (0, 1)
  // A quarter texel left of column 0: weights 63 from the row above, 191 from (0, 1).
  EXPECT_EQ(marked.Filtered(0x4000, 0x18000), Argb(254, 62, 0, 190));

  Texture opaque(4, 4, kWhite);
  EXPECT_EQ(opaque.Filtered(0x18000, 0x4000) >> 24, 191u);  // row −1 counts as transparent
  EXPECT_EQ(opaque.Filtered(0x18000, 0x40000) >> 24, 127u);  // v = height: only the last row
  // u = width on the centre of row 1: the last texel of row 1 and the first of row 2.
  Texture rows(4, 4, 0);
  rows.At(3, 1) = Argb(255, 200, 0, 0);
  rows.At(0, 2) = Argb(255, 0, 0, 200);
  EXPECT_EQ(rows.Filtered(0x40000, 0x18000), Argb(254, 99, 0, 99));

  Texture empty(0, 0, 0);
  EXPECT_EQ(empty.Filtered(0x8000, 0x8000), 0u);
}

TEST(RasterPixelOps, ModulationScalesWeightAndColourByteByByte) {
  const Modulators global = GlobalModulators({255, 128, 128, 128});
  EXPECT_EQ(ModulateWeight(255, global.alpha), 254u);
  EXPECT_EQ(ModulateColor(Argb(255, 200, 100, 50), global.red, global.green, global.blue), Argb(0, 100, 50, 25));

  const std::uint32_t white = 255u << 16;
  const Modulators both = CombinedModulators({128, 255, 255, 255}, white, white, white, white);
  EXPECT_EQ(both.alpha, 127u);
  EXPECT_EQ(both.red, 254u);
  EXPECT_EQ(VertexModulators(white, 0x800000, 0, white).green, 0u);
  EXPECT_EQ(ModulateColor(kWhite, 255, 255, 255), Argb(0, 254, 254, 254));
}

std::uint32_t ArgbBlendOf(std::uint32_t weight, std::uint32_t term, std::uint32_t destination) {
  return Argb8888Pixels::Blend(term * 0x010101, weight, destination);
}

TEST(RasterPixelOps, ArgbBlendUnitesBothAlphasAndKeepsColoursStraight) {
  EXPECT_EQ(ArgbBlendOf(128, 127, kWhite), Argb(255, 254, 254, 254));
  EXPECT_EQ(ArgbBlendOf(128, 127, 0), Argb(127, 254, 254, 254));
  EXPECT_EQ(ArgbBlendOf(0, 0, Argb(255, 100, 100, 100)), Argb(254, 99, 99, 99));
  EXPECT_EQ(ArgbBlendOf(0, 0, Argb(200, 100, 100, 100)), Argb(199, 99, 99, 99));
  EXPECT_EQ(ArgbBlendOf(0, 0, Argb(1, 100, 100, 100)), 0u);
  EXPECT_EQ(ArgbBlendOf(0, 0, Argb(0, 100, 100, 100)), 0u);
  // A premultiplied channel equal to its weight over alpha 0 holds at 255.
  EXPECT_EQ(ArgbBlendOf(9, 9, 0), Argb(8, 255, 255, 255));
}

// The blend written out channel by channel with divisions, against the blend
// with its opaque-destination shortcut and its table of reciprocals.
std::uint32_t ArgbBlendByDivision(std::uint32_t a, std::uint32_t p, std::uint32_t d) {
  const std::uint32_t da = d >> 24;
  const std::uint32_t coverage = 256 - (((256 - a) * (256 - da)) >> 8);
  if (coverage == 0) return 0;
  std::uint32_t pixel = (coverage - 1) << 24;
  for (int shift : {16, 8, 0}) {
    const std::uint32_t term = (((d >> shift) & 0xFF) * da) >> 8;
    pixel |= std::min((256 * ((p >> shift) & 0xFF) + (256 - a) * term) / coverage, 255u) << shift;
  }
  return pixel;
}

TEST(RasterPixelOps, ArgbBlendIsItsArithmetic) {
  const std::uint32_t bytes[] = {0, 1, 2, 7, 8, 9, 63, 64, 127, 128, 129, 200, 239, 240, 254, 255};
  for (std::uint32_t a = 0; a <= 240; ++a)
    for (std::uint32_t da = 0; da <= 255; ++da)
      for (std::uint32_t p : bytes)
        for (std::uint32_t d : bytes) {
          const std::uint32_t source = p << 16 | (255 - p) << 8 | (p ^ 0x5A);
          const std::uint32_t destination = da << 24 | d << 16 | (255 - d) << 8 | (d ^ 0xA5);
          ASSERT_EQ(ArgbBlend(a, source, destination), ArgbBlendByDivision(a, source, destination))
              << "a " << a << ", source 0x" << std::hex << source << ", destination 0x" << destination;
        }
}

// The blend divides by the coverage through a table of reciprocals; the
// quotients must be those of a division for every numerator a channel can have.
TEST(RasterPixelOps, CoverageReciprocalsDivideExactly) {
  for (std::uint32_t coverage = 1; coverage <= 256; ++coverage) {
    for (std::uint32_t n = 0; n < (1u << 17); ++n)
      ASSERT_EQ(CoverageQuotient(n, coverage), std::min(n / coverage, 255u)) << n << " / " << coverage;
    for (std::uint32_t n = (1u << 24) - 4096; n < (1u << 24); ++n)
      ASSERT_EQ(CoverageQuotient(n, coverage), std::min(n / coverage, 255u)) << n << " / " << coverage;
  }
}

TEST(RasterPixelOps, RgbBlendWeighsTheDestinationBy255MinusTheWeight) {
  EXPECT_EQ(Rgb888Pixels::Blend(0x7F7F7F, 128, kWhite), Argb(255, 253, 253, 253));
  EXPECT_EQ(Rgb888Pixels::Blend(0x7F7F7F, 128, 0x00FFFFFF), Argb(255, 253, 253, 253));
  EXPECT_EQ(DirectStore(Argb(0, 10, 20, 30)), Argb(255, 10, 20, 30));
}

TEST(RasterPixelOps, SixteenBitPacksTruncate) {
  struct Case {
    std::uint32_t color;
    std::uint16_t pixel565;
    std::uint16_t pixel555;
  };
  const Case cases[] = {{Argb(0, 255, 255, 255), 0xFFFF, 0x7FFF}, {Argb(0, 7, 3, 7), 0, 0},
                        {Argb(0, 8, 8, 8), 0x0841, 0x0421},       {Argb(0, 255, 0, 0), 0xF800, 0x7C00},
                        {Argb(0, 0, 255, 0), 0x07E0, 0x03E0},     {Argb(0, 0, 0, 255), 0x001F, 0x001F},
                        {Argb(255, 17, 34, 51), 0x1106, 0x0886}};
  for (const Case& c : cases) {
    EXPECT_EQ(Rgb565Layout::Pack(c.color), c.pixel565) << std::hex << c.color;
    EXPECT_EQ(Rgb555Layout::Pack(c.color), c.pixel555) << std::hex << c.color;
    const std::uint32_t red = ((c.color >> 16) & 0xFF) << 16, green = ((c.color >> 8) & 0xFF) << 16,
                        blue = (c.color & 0xFF) << 16;
    EXPECT_EQ(Rgb565Layout::PackChannels(red, green, blue), c.pixel565);
    EXPECT_EQ(Rgb555Layout::PackChannels(red, green, blue), c.pixel555);
  }
}

TEST(RasterPixelOps, SixteenBitBlendScalesTheDestinationFieldsInPlace) {
  const std::uint32_t white = 0xFFFFFF;
  EXPECT_EQ(Rgb565Pixels::Blend(WeighStraight(white, 128), 128, 0xFFFF), 0xEF9D);
  EXPECT_EQ(Rgb555Pixels::Blend(WeighStraight(white, 128), 128, 0x7FFF), 0x77BD);
  EXPECT_EQ(Rgb555Pixels::Blend(WeighStraight(white, 128), 128, 0xFFFF), 0x77BD);
  // Weight 0 still scales the destination by 31/32; weight 240 leaves 1/32.
  EXPECT_EQ(Rgb565Pixels::Blend(0, 0, 0xFFFF), 0xF7BE);
  EXPECT_EQ(Rgb555Pixels::Blend(0, 0, 0x7FFF), 0x7BDE);
  EXPECT_EQ(Rgb565Pixels::Blend(0, 240, 0xFFFF), 0x0020);
}

}  // namespace
