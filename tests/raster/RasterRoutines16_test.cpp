// The drawing routines of the 16-bit destinations, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/rasteriser/RasterRoutines.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Argb;
using raster_test::Canvas;
using raster_test::ExpectPixels;
using raster_test::Fixed;
using raster_test::PixelCase;
using raster_test::Sample;

// Pins the exact pixels that the 16-bit triangle routines make from a texel, a vertex colour, a
// global colour and the old pixel. Apart from one triangle set up by hand, the cases are table
// entries for ExpectPixels: name, routine, texel, old pixel, expected pixel, then optionally
// vertex colour, global colour, sample position and neighbouring texel. The blended values follow
// one rule: the source, already scaled by its weight, is cut to its field and added to the old
// field times (31 - weight / 8) / 32, with fractions dropped. Many entries sit on either side of
// the limits between skipping, blending and storing.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Alpha comes first, then red, green and blue. White is not quite neutral, as a factor of 255
// scales by 255/256: texel alpha 240 becomes weight 239 and blends instead of storing.
constexpr RasterColor kWhiteColor{255, 255, 255, 255};

TEST(RasterRoutines16, UntexturedShadingStoresBlendsOrSkipsByVertexAlpha) {
  // Half white over white in 5-6-5: the source 255 * 128 / 256 = 127 gives fields of 15 and 31,
  // the old pixel at 15/32 gives 14 and 29, and the sums 29, 60, 29 are 0xEF9D. Weight 240 leaves
  // 1/32 of the old pixel, so green 63 becomes 1 and the five-bit fields 0: 0x0020.
  ExpectPixels<std::uint16_t>({
      {"nothing drawn", RasterTri16_0, 0, 0x1234, 0x1234},
      {"opaque 565", RasterTri565_V, 0, 0, 0xFFFF},
      {"opaque 555", RasterTri555_V, 0, 0xFFFF, 0x7FFF},
      {"alpha 240 blends", RasterTri565_V, 0, 0xFFFF, 0x0020, Argb(240, 0, 0, 0)},
      {"alpha 8 skips", RasterTri565_V, 0, 0xFFFF, 0xFFFF, Argb(8, 0, 0, 0)},
      {"half white over white", RasterTri565_V, 0, 0xFFFF, 0xEF9D, Argb(128, 255, 255, 255)},
      {"half white over white 555", RasterTri555_V, 0, 0xFFFF, 0x77BD, Argb(128, 255, 255, 255)},
      {"scaled by the global colour", RasterTri565_VG, 0, 0, 0x7FFF, kWhite, {255, 128, 255, 255}},
      {"scaled by the global colour 555", RasterTri555_VG, 0, 0, 0x3FFF, kWhite, {255, 128, 255, 255}},
  });
}

// Alpha just above 8.0 cannot come from whole vertex channels: built by hand.
TEST(RasterRoutines16, AlphaJustAboveEightBlendsWithWeightEight) {
  FixedVertex vertices[3] = {Fixed(0, 0), Fixed(3, 0), Fixed(0, 3)};
  // One unit of 16.16 above 8.0, which is 0x80000. The alpha passes the skip limit although its
  // whole part is still 8.
  for (FixedVertex& vertex : vertices) vertex.alpha = 0x80001;
  Canvas<std::uint16_t> canvas(4, 4, 0xFFFF);
  RasterTri565_V(vertices, canvas.Bits(), canvas.Pitch(), {}, {}, canvas.Clip());
  // Weight 8 keeps 30/32 of the old pixel: 31 becomes 29 and 63 becomes 59, which alone is 0xEF7D.
  EXPECT_EQ(canvas.At(0, 0), 0xEF7D);
}

TEST(RasterRoutines16, OpaqueTexturesArePackedOrBlended) {
  const RasterColor half{128, 255, 255, 255};
  // The global alpha sets the weight: 255 * 241 / 256 is 240 and stores, 255 * 240 / 256 is 239
  // and blends. Weight 0 is not skipped here; it scales the old pixel by 31/32, so white drops to
  // 0xF7BE. A sample past the texels reads as 0 and is stored as black.
  ExpectPixels<std::uint16_t>({
      {"565", RasterTri565_T, Argb(255, 17, 34, 51), 0, 0x1106},
      {"555", RasterTri555_T, Argb(255, 17, 34, 51), 0xFFFF, 0x0886},
      {"texel alpha ignored", RasterTri565_T, 0x00FFFFFF, 0, 0xFFFF},
      {"texel alpha ignored 555", RasterTri555_T, 0x00FFFFFF, 0, 0x7FFF},
      {"past the texels", RasterTri565_T, kWhite, 0x1234, 0, kWhite, {}, Sample::BelowTexture},
      {"weight 240 stores", RasterTri565_TG, kWhite, 0, 0xFFFF, kWhite, {241, 255, 255, 255}},
      {"weight 239 blends", RasterTri565_TG, kWhite, 0, 0xEF7D, kWhite, {240, 255, 255, 255}},
      {"half over black", RasterTri565_TG, kWhite, 0, 0x7BEF, kWhite, half},
      {"half over white", RasterTri565_TG, kWhite, 0xFFFF, 0xF7DE, kWhite, half},
      {"weight 0", RasterTri565_TG, kWhite, 0xFFFF, 0xF7BE, kWhite, {0, 255, 255, 255}},
      {"weight 0 555", RasterTri555_TG, kWhite, 0x7FFF, 0x7BDE, kWhite, {0, 255, 255, 255}},
      {"white vertices store", RasterTri565_TV, kWhite, 0x1234, 0xFFFF},
      {"vertex colours 555", RasterTri555_TV, kWhite, 0xFFFF, 0x7FFF},
      {"vertex and global 555", RasterTri555_TVG, kWhite, 0, 0x3DEF, kWhite, half},
  });
}

TEST(RasterRoutines16, OpaqueFilteredTexturesArePackedFromThePremultipliedSample) {
  const RasterColor half{128, 255, 255, 255};
  // The sample is premultiplied, so its alpha shows in the colour even where the pixel is simply
  // stored. White at a corner filters to 251, whose green field is 62, not 63: 0xFFDF. Fully
  // transparent texels store 0, where the unfiltered routines ignore texel alpha. At weight 240
  // the colour is scaled too, giving 0xEF7D where the unfiltered routine stores 0xFFFF.
  ExpectPixels<std::uint16_t>({
      {"centre", RasterTri565_TL, kWhite, 0, 0xFFFF},
      {"corner", RasterTri565_TL, kWhite, 0, 0xFFDF, kWhite, {}, Sample::Corner},
      {"centre 555", RasterTri555_TL, kWhite, 0xFFFF, 0x7FFF},
      {"corner 555", RasterTri555_TL, kWhite, 0xFFFF, 0x7FFF, kWhite, {}, Sample::Corner},
      {"coloured", RasterTri565_TL, Argb(255, 17, 34, 51), 0, 0x1106},
      {"coloured 555", RasterTri555_TL, Argb(255, 17, 34, 51), 0, 0x0886},
      {"white beside black", RasterTri565_TL, kWhite, 0, 0x7BEF, kWhite, {}, Sample::HalfwayRight, 0xFF000000},
      {"transparent texels", RasterTri565_TL, 0x00FFFFFF, 0x1234, 0},
      {"weight 240 stores", RasterTri565_TGL, kWhite, 0x1234, 0xEF7D, kWhite, {241, 255, 255, 255}},
      {"weight 239 over black", RasterTri565_TGL, kWhite, 0, 0xEF7D, kWhite, {240, 255, 255, 255}},
      {"weight 239 over white", RasterTri565_TGL, kWhite, 0xFFFF, 0xF7DE, kWhite, {240, 255, 255, 255}},
      {"half over black", RasterTri565_TGL, kWhite, 0, 0x7BEF, kWhite, half},
      {"half over white", RasterTri565_TGL, kWhite, 0xFFFF, 0xF7DE, kWhite, half},
      {"weight 0", RasterTri565_TGL, kWhite, 0xFFFF, 0xF7BE, kWhite, {0, 255, 255, 255}},
      {"weight 0 555", RasterTri555_TGL, kWhite, 0x7FFF, 0x7BDE, kWhite, {0, 255, 255, 255}},
      {"white vertices", RasterTri565_TVL, kWhite, 0x1234, 0xFFDF},
      {"white vertices 555", RasterTri555_TVL, kWhite, 0xFFFF, 0x7FFF},
  });
}

TEST(RasterRoutines16, BlendedTexturesAreBlendedFieldByField) {
  // The same numbers as the filtered sample below, but straight. Red 64 is first scaled by 128/256
  // to 32, adding 4 to the old field's 14, so 18; the premultiplied sample adds 64 / 8 = 8 and
  // gives 22.
  const std::uint32_t colour = Argb(128, 64, 32, 16);
  // Two tests look at different alphas. Skipping depends on the texel's own alpha, so texel alpha
  // 9 with global alpha 0 still blends at weight 0 and darkens the old pixel; fields of 1 fall to
  // 0. Storing depends on the product with the global alpha.
  ExpectPixels<std::uint16_t>({
      {"alpha 8 skips", RasterTri565_TA, Argb(8, 255, 255, 255), 0x1234, 0x1234},
      {"alpha 9 blends", RasterTri565_TA, Argb(9, 255, 255, 255), 0xFFFF, 0xF7BE},
      {"alpha 239 over black", RasterTri565_TA, Argb(239, 255, 255, 255), 0, 0xEF7D},
      {"alpha 239 over white", RasterTri565_TA, Argb(239, 255, 255, 255), 0xFFFF, 0xF7DE},
      {"alpha 240 stores", RasterTri565_TA, Argb(240, 18, 52, 86), 0x1234, 0x11AA},
      {"half over white", RasterTri565_TA, Argb(128, 255, 128, 64), 0xFFFF, 0xEDB2},
      {"half over black", RasterTri565_TA, Argb(128, 255, 128, 64), 0, 0x7A04},
      {"past the texels", RasterTri565_TA, kWhite, 0x1234, 0x1234, kWhite, {}, Sample::BelowTexture},
      {"white global: weight 239", RasterTri565_TAG, Argb(240, 255, 255, 255), 0, 0xEF7D, kWhite, kWhiteColor},
      {"white global: weight 254", RasterTri565_TAG, Argb(255, 128, 128, 128), 0x1234, 0x7BEF, kWhite,
       kWhiteColor},
      {"global alpha 0", RasterTri565_TAG, Argb(9, 255, 255, 255), 0xFFFF, 0xF7BE, kWhite, {0, 255, 255, 255}},
      {"global alpha 0 over ones", RasterTri565_TAG, Argb(9, 255, 255, 255), 0x0821, 0, kWhite, {0, 255, 255, 255}},
      {"straight colour over white", RasterTri565_TA, colour, 0xFFFF, 0x942F},
      // Texel (129, 128, 64, 32) at a centre filters to (128, 64, 32, 16).
      {"filtered colour over white", RasterTri565_TAL, Argb(129, 128, 64, 32), 0xFFFF, 0xB4B0},
      {"filtered colour over black", RasterTri565_TAL, Argb(129, 128, 64, 32), 0, 0x4102},
      {"filtered global half", RasterTri565_TAGL, kWhite, 0, 0x7BEF, kWhite, {128, 255, 255, 255}, Sample::Corner},
      {"filtered global white", RasterTri565_TAGL, kWhite, 0x1234, 0xFFDF, kWhite, kWhiteColor, Sample::Corner},
  });
}

// The 5-5-5 routines of the textured slots 118 to 127, each with every factor at
// 255: opaque white texels come out white, but for the two filtered routines with
// vertex and global colour, which premultiply by a factor of 254 once more.
TEST(RasterRoutines16, FiveFiveFiveTexturedRoutinesOnOpaqueWhite) {
  // Corner samples of 251 scaled by 254/256 twice become 249 and then 247, and 247 / 8 is 30,
  // hence 0x7BDE. Centre samples start at 253 and end at 249, which still gives 31. The tinted
  // flag marks the routines that use the global colour.
  const struct {
    RasterFunc routine;
    std::uint16_t centre;
    std::uint16_t corner;
    bool tinted;
  } routines[] = {{RasterTri555_TVG, 0x7FFF, 0x7FFF, true},   {RasterTri555_TVGL, 0x7FFF, 0x7BDE, true},
                  {RasterTri555_TA, 0x7FFF, 0x7FFF, false},   {RasterTri555_TAL, 0x7FFF, 0x7FFF, false},
                  {RasterTri555_TAG, 0x7FFF, 0x7FFF, true},   {RasterTri555_TAGL, 0x7FFF, 0x7FFF, true},
                  {RasterTri555_TAV, 0x7FFF, 0x7FFF, false},  {RasterTri555_TAVL, 0x7FFF, 0x7FFF, false},
                  {RasterTri555_TAVG, 0x7FFF, 0x7FFF, true},  {RasterTri555_TAVGL, 0x7FFF, 0x7BDE, true}};
  // The old pixel 0xFFFF has its top bit set, so the expected values also show that the bit no
  // 5-5-5 field uses comes out clear.
  for (const auto& r : routines) {
    ExpectPixels<std::uint16_t>({
        {"centre", r.routine, kWhite, 0xFFFF, r.centre, kWhite, kWhiteColor},
        {"corner", r.routine, kWhite, 0xFFFF, r.corner, kWhite, kWhiteColor, Sample::Corner},
    });
    // A tint of alpha 0 still blends, with the destination weight 31: every
    // non-zero field drops a step.
    if (r.tinted)
      ExpectPixels<std::uint16_t>({{"tint alpha 0", r.routine, kWhite, 0x7FFF, 0x7BDE, kWhite, {0, 255, 255, 255}}});
  }
}

}  // namespace
