// The drawing routines of the 32-bit destinations, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/rasteriser/RasterRoutines.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Argb;
using raster_test::ExpectPixels;
using raster_test::PixelCase;
using raster_test::Sample;

// Every channel is 255, the largest input. A blend of it shows the loss of each multiplication
// shifted down by 8 bits: 255 * 255 >> 8 is 254, not 255.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// A middle grey makes a blend of weight 0 visible: 100 * 255 >> 8 is 99, so a destination that was
// blended differs from one that was left alone.
constexpr std::uint32_t kGrey = Argb(255, 100, 100, 100);
// White is not a neutral tint. Scaling by it lowers 255 to 254, so the routines that apply the
// global colour come out one step darker than those that don't.
constexpr RasterColor kWhiteColor{255, 255, 255, 255};

// Pins the two thresholds of the vertex alpha: 241 and above stores the colour whole, 9 to 240
// blends, and 8 and below leaves the destination as it was. At 240, white over black gives 255 *
// 240 >> 8 = 239, where 241 gives a full 255, so the step at the threshold is visible.
TEST(RasterRoutines32, UntexturedShadingStoresBlendsOrSkipsByVertexAlpha) {
  // An unlikely colour with a partial alpha. A case that stores must leave no trace of it, and the
  // case that draws nothing must keep it exactly.
  const std::uint32_t any = Argb(77, 1, 2, 3);
  // The columns are the texel, the destination before, the pixel expected, the vertex colour and
  // the global colour, whose alpha comes first. The 888 format takes the destination as opaque
  // whatever its top byte holds: half white over white is 127 + (255 * 127 >> 8) = 127 + 126 =
  // 253, with alpha written as 255.
  ExpectPixels<std::uint32_t>({
      {"nothing drawn", RasterTri32_0, 0, any, any, kWhite, {0, 0, 0, 0}},
      {"opaque 8888", RasterTri8888_V, 0, any, Argb(255, 10, 20, 30), Argb(255, 10, 20, 30)},
      {"opaque 888", RasterTri888_V, 0, any, Argb(255, 10, 20, 30), Argb(255, 10, 20, 30)},
      {"alpha 241 stores", RasterTri8888_V, 0, kBlack, kWhite, Argb(241, 255, 255, 255)},
      {"alpha 240 blends", RasterTri8888_V, 0, kBlack, Argb(255, 239, 239, 239), Argb(240, 255, 255, 255)},
      {"alpha 9 blends", RasterTri8888_V, 0, kBlack, Argb(255, 8, 8, 8), Argb(9, 255, 255, 255)},
      {"alpha 8 skips", RasterTri8888_V, 0, kBlack, kBlack, Argb(8, 255, 255, 255)},
      {"8888 half over black", RasterTri8888_V, 0, kBlack, Argb(255, 127, 127, 127), Argb(128, 255, 255, 255)},
      {"8888 half over nothing", RasterTri8888_V, 0, 0, Argb(127, 254, 254, 254), Argb(128, 255, 255, 255)},
      {"888 half over black", RasterTri888_V, 0, kBlack, Argb(255, 127, 127, 127), Argb(128, 255, 255, 255)},
      {"888 half over white", RasterTri888_V, 0, kWhite, Argb(255, 253, 253, 253), Argb(128, 255, 255, 255)},
      {"888 ignores alpha", RasterTri888_V, 0, 0x00FFFFFF, Argb(255, 253, 253, 253), Argb(128, 255, 255, 255)},
      {"scaled by the global colour", RasterTri8888_VG, 0, kBlack, Argb(255, 127, 254, 254), kWhite,
       {255, 128, 255, 255}},
  });
}

// Here the threshold applies to the weight after modulation, and it lies one lower than for
// untextured shading: 240 stores and 239 blends. A global alpha of 241 becomes 255 * 241 >> 8 =
// 240 and stores; 240 becomes 239 and blends, giving 254 * 239 >> 8 = 237 over black.
TEST(RasterRoutines32, OpaqueTexturesStoreOrBlendByTheModulatedWeight) {
  const std::uint32_t any = Argb(0, 1, 2, 3);
  // An opaque texture has no skip at low weights. At weight 0 the destination is still scaled by
  // 255 / 256, so grey 100 falls to 99, and in 8888 its alpha falls from 255 to 254. With both
  // vertex and global colour, white ends at 253 and the weight at 126, and 253 * 126 >> 8 is 124.
  ExpectPixels<std::uint32_t>({
      {"texel alpha ignored", RasterTri32_T, Argb(0, 10, 20, 30), any, Argb(255, 10, 20, 30)},
      {"past the texels: black", RasterTri32_T, kWhite, any, kBlack, kWhite, {}, Sample::BelowTexture},
      {"global tint stored", RasterTri8888_TG, Argb(255, 200, 100, 50), any, Argb(255, 100, 50, 25), kWhite,
       {255, 128, 128, 128}},
      {"weight 240 stores", RasterTri8888_TG, kWhite, any, Argb(255, 254, 254, 254), kWhite, {241, 255, 255, 255}},
      {"weight 239 blends 8888", RasterTri8888_TG, kWhite, kBlack, Argb(255, 237, 237, 237), kWhite,
       {240, 255, 255, 255}},
      {"weight 239 blends 888", RasterTri888_TG, kWhite, kBlack, Argb(255, 237, 237, 237), kWhite,
       {240, 255, 255, 255}},
      {"weight 0 still blends 8888", RasterTri8888_TG, kWhite, kGrey, Argb(254, 99, 99, 99), kWhite,
       {0, 255, 255, 255}},
      {"weight 0 still blends 888", RasterTri888_TG, kWhite, kGrey, Argb(255, 99, 99, 99), kWhite,
       {0, 255, 255, 255}},
      {"weight 0 over alpha 1", RasterTri8888_TG, kWhite, Argb(1, 100, 100, 100), 0, kWhite, {0, 255, 255, 255}},
      {"white vertices", RasterTri8888_TV, kWhite, any, Argb(255, 254, 254, 254)},
      {"vertex alpha 240 blends", RasterTri8888_TV, kWhite, kBlack, Argb(255, 237, 237, 237),
       Argb(240, 255, 255, 255)},
      {"vertex and global", RasterTri8888_TVG, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite,
       {128, 255, 255, 255}},
      {"vertex and global 888", RasterTri888_TVG, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite,
       {128, 255, 255, 255}},
  });
}

// A filtered colour is already scaled by its alpha when it is stored. At weight 240 the result is
// therefore 237, where the point-sampled routine stores 254, and texels of alpha 0 give opaque
// black whatever their colour bytes hold.
TEST(RasterRoutines32, OpaqueFilteredTexturesStoreThePremultipliedSample) {
  const std::uint32_t any = Argb(0, 1, 2, 3);
  // Alpha 128 with full colour channels; modulation brings the weight to 255 * 128 >> 8 = 127.
  const RasterColor half{128, 255, 255, 255};
  // The two formats round apart when the destination shows through: at weight 239 over white, 8888
  // gives 252 and 888 gives 251. They need separate expectations, and one can't stand in for the
  // other.
  ExpectPixels<std::uint32_t>({
      {"centre", RasterTri32_TL, kWhite, any, Argb(255, 253, 253, 253)},
      {"shared corner", RasterTri32_TL, kWhite, any, Argb(255, 251, 251, 251), kWhite, {}, Sample::Corner},
      {"transparent neighbours", RasterTri32_TL, 0x00FFFFFF, any, kBlack},
      {"half over black 8888", RasterTri8888_TGL, kWhite, kBlack, Argb(255, 126, 126, 126), kWhite, half},
      {"half over black 888", RasterTri888_TGL, kWhite, kBlack, Argb(255, 126, 126, 126), kWhite, half},
      {"half over white 8888", RasterTri8888_TGL, kWhite, kWhite, Argb(255, 253, 253, 253), kWhite, half},
      {"half over white 888", RasterTri888_TGL, kWhite, kWhite, Argb(255, 253, 253, 253), kWhite, half},
      {"half over nothing", RasterTri8888_TGL, kWhite, 0, Argb(126, 253, 253, 253), kWhite, half},
      {"weight 240 stores", RasterTri8888_TGL, kWhite, any, Argb(255, 237, 237, 237), kWhite, {241, 255, 255, 255}},
      {"weight 239 over black", RasterTri888_TGL, kWhite, kBlack, Argb(255, 236, 236, 236), kWhite,
       {240, 255, 255, 255}},
      {"weight 239 over white 8888", RasterTri8888_TGL, kWhite, kWhite, Argb(255, 252, 252, 252), kWhite,
       {240, 255, 255, 255}},
      {"weight 239 over white 888", RasterTri888_TGL, kWhite, kWhite, Argb(255, 251, 251, 251), kWhite,
       {240, 255, 255, 255}},
      {"weight 0 8888", RasterTri8888_TGL, kWhite, kGrey, Argb(254, 99, 99, 99), kWhite, {0, 255, 255, 255}},
      {"weight 0 888", RasterTri888_TGL, kWhite, kGrey, Argb(255, 99, 99, 99), kWhite, {0, 255, 255, 255}},
      {"weight 0 over alpha 0", RasterTri8888_TGL, kWhite, 0x00646464, 0, kWhite, {0, 255, 255, 255}},
      {"white vertices", RasterTri8888_TVL, kWhite, any, Argb(255, 251, 251, 251)},
      {"vertex alpha 240", RasterTri8888_TVL, kWhite, kBlack, Argb(255, 236, 236, 236), Argb(240, 255, 255, 255)},
      {"vertex and global", RasterTri8888_TVGL, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite, half},
      {"vertex and global 888", RasterTri888_TVGL, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite, half},
  });
}

// The skip depends on the alpha of the texel, not on the modulated weight, and it must hold in
// every blended routine. Outside the texture these routines leave the destination alone, where the
// opaque one draws black.
TEST(RasterRoutines32, BlendedTexturesSkipNearlyTransparentTexels) {
  const std::uint32_t any = Argb(90, 1, 2, 3);
  // Both 32-bit formats, point-sampled and filtered, each with no modulation, global colour,
  // vertex colour and both. A new blended routine has to be added here to be covered.
  const RasterFunc blended[] = {RasterTri8888_TA,  RasterTri8888_TAG,  RasterTri8888_TAV,  RasterTri8888_TAVG,
                                RasterTri888_TA,   RasterTri888_TAG,   RasterTri888_TAV,   RasterTri888_TAVG,
                                RasterTri8888_TAL, RasterTri8888_TAGL, RasterTri8888_TAVL, RasterTri8888_TAVGL,
                                RasterTri888_TAL,  RasterTri888_TAGL,  RasterTri888_TAVL,  RasterTri888_TAVGL};
  for (RasterFunc routine : blended) {
    // The global alpha is 0 on purpose. A blend of weight 0 still darkens the destination by a
    // step, so a routine that failed to skip would change the pixel instead of passing unnoticed.
    ExpectPixels<std::uint32_t>({
        {"alpha 8", routine, Argb(8, 255, 255, 255), any, any, kWhite, {0, 255, 255, 255}},
        {"past the texels", routine, kWhite, any, any, kWhite, kWhiteColor, Sample::FarBelow},
    });
  }
}

// Without modulation the weight is the alpha of the texel: 240 stores the colour unscaled, while
// 239 over black turns 17, 34, 51 into 15, 31, 47, each channel times 239 shifted down by 8 bits.
TEST(RasterRoutines32, BlendedPointSampledTexturesWeighTheTexelByItsAlpha) {
  const std::uint32_t any = Argb(90, 1, 2, 3);
  // Modulation comes after the skip test. Texel alpha 9 passes it and then becomes weight 255 * 9
  // >> 8 = 8, which still blends: 254 * 8 >> 8 = 7. Over a destination of alpha 1, weight 0 leaves
  // alpha 0, and the whole pixel is then 0.
  ExpectPixels<std::uint32_t>({
      {"alpha 240 stores", RasterTri8888_TA, Argb(240, 17, 34, 51), any, Argb(255, 17, 34, 51)},
      {"alpha 240 stores 888", RasterTri888_TA, Argb(240, 17, 34, 51), any, Argb(255, 17, 34, 51)},
      {"alpha 239 blends", RasterTri8888_TA, Argb(239, 17, 34, 51), kBlack, Argb(255, 15, 31, 47)},
      {"half over white", RasterTri8888_TA, Argb(128, 255, 255, 255), kWhite, Argb(255, 254, 254, 254)},
      {"half over nothing", RasterTri8888_TA, Argb(128, 255, 255, 255), 0, Argb(127, 254, 254, 254)},
      {"half red over blue", RasterTri8888_TA, Argb(128, 255, 0, 0), Argb(255, 0, 0, 255), Argb(255, 127, 0, 127)},
      {"888 half over white", RasterTri888_TA, Argb(128, 255, 255, 255), kWhite, Argb(255, 253, 253, 253)},
      {"888 ignores alpha", RasterTri888_TA, Argb(128, 255, 0, 0), Argb(0, 0, 0, 255), Argb(255, 127, 0, 126)},
      {"alpha 9 to weight 8", RasterTri8888_TAG, Argb(9, 255, 255, 255), kBlack, Argb(255, 7, 7, 7), kWhite,
       kWhiteColor},
      {"alpha 240 to weight 239", RasterTri8888_TAG, Argb(240, 255, 255, 255), kBlack, Argb(255, 237, 237, 237),
       kWhite, kWhiteColor},
      {"weight 254 stores", RasterTri8888_TAG, Argb(255, 128, 128, 128), any, Argb(255, 127, 127, 127), kWhite,
       kWhiteColor},
      {"weight 0", RasterTri8888_TAG, Argb(9, 1, 1, 1), kGrey, Argb(254, 99, 99, 99), kWhite, {0, 255, 255, 255}},
      {"weight 0 over 200", RasterTri8888_TAG, Argb(9, 1, 1, 1), Argb(200, 100, 100, 100), Argb(199, 99, 99, 99),
       kWhite, {0, 255, 255, 255}},
      {"weight 0 over alpha 1", RasterTri8888_TAG, Argb(9, 1, 1, 1), Argb(1, 100, 100, 100), 0, kWhite,
       {0, 255, 255, 255}},
      {"vertex and global", RasterTri8888_TAVG, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite,
       {128, 255, 255, 255}},
      {"vertex and global 888", RasterTri888_TAVG, kWhite, kBlack, Argb(255, 124, 124, 124), kWhite,
       {128, 255, 255, 255}},
      {"white over white stays below white", RasterTri8888_TA, Argb(200, 255, 255, 255), kWhite,
       Argb(255, 254, 254, 254)},
  });
}

// In 8888 the blend adds premultiplied colours and divides by the resulting alpha, so a
// half-covered sample over nothing keeps its brightness, 253 at alpha 126. Over opaque black the
// same sample gives 126.
TEST(RasterRoutines32, BlendedFilteredTexturesCompositeThePremultipliedSample) {
  const std::uint32_t any = Argb(90, 1, 2, 3);
  // White colour bytes under alpha 0. As a neighbour this texel must add neither alpha nor colour;
  // a filter that ignored its alpha would let the white bleed in.
  const std::uint32_t clear = 0x00FFFFFF;
  const std::uint32_t filtered128 = Argb(129, 128, 128, 128);  // filtered (128, 64, 64, 64) at a centre
  const RasterColor half{128, 255, 255, 255};
  // Weight 128 over half white shows the division: the alpha is 128 + (127 * 128 >> 8) = 191, the
  // premultiplied colour 64 + 63 = 127, and 127 * 256 / 191 gives 170. The skip and store
  // thresholds apply to the filtered alpha, which is one below the texel's in these cases: 9 is
  // skipped as 8, and 241 stores as 240.
  ExpectPixels<std::uint32_t>({
      {"centre", RasterTri8888_TAL, kWhite, any, Argb(255, 253, 253, 253)},
      {"corner 888", RasterTri888_TAL, kWhite, any, Argb(255, 251, 251, 251), kWhite, {}, Sample::Corner},
      {"beside clear over nothing", RasterTri8888_TAL, kWhite, 0, Argb(126, 253, 253, 253), kWhite, {},
       Sample::HalfwayRight, clear},
      {"beside clear over black", RasterTri8888_TAL, kWhite, kBlack, Argb(255, 126, 126, 126), kWhite, {},
       Sample::HalfwayRight, clear},
      {"beside clear 888", RasterTri888_TAL, kWhite, kBlack, Argb(255, 126, 126, 126), kWhite, {},
       Sample::HalfwayRight, clear},
      {"filtered alpha 8 skips", RasterTri8888_TAL, Argb(9, 255, 255, 255), any, any},
      {"filtered alpha 9 blends", RasterTri8888_TAL, Argb(10, 255, 255, 255), kBlack, Argb(255, 8, 8, 8)},
      {"filtered alpha 240 stores", RasterTri8888_TAL, Argb(241, 255, 255, 255), any, Argb(255, 239, 239, 239)},
      {"weight 128 over tinted nothing", RasterTri8888_TAL, filtered128, Argb(0, 18, 52, 86),
       Argb(127, 128, 128, 128)},
      {"weight 128 over white", RasterTri8888_TAL, filtered128, kWhite, Argb(255, 191, 191, 191)},
      {"weight 128 over half white", RasterTri8888_TAL, filtered128, Argb(128, 255, 255, 255),
       Argb(191, 170, 170, 170)},
      {"weight 128 over white 888", RasterTri888_TAL, filtered128, kWhite, Argb(255, 190, 190, 190)},
      {"global half", RasterTri8888_TAGL, kWhite, kBlack, Argb(255, 125, 125, 125), kWhite, half, Sample::Corner},
      {"global half 888", RasterTri888_TAGL, kWhite, kBlack, Argb(255, 125, 125, 125), kWhite, half,
       Sample::Corner},
      {"global alpha 0", RasterTri8888_TAGL, kWhite, kWhite, Argb(254, 254, 254, 254), kWhite, {0, 255, 255, 255}},
      {"global alpha 0 over nothing", RasterTri8888_TAGL, kWhite, 0x00FFFFFF, 0, kWhite, {0, 255, 255, 255}},
      {"global alpha 0 888", RasterTri888_TAGL, kWhite, kWhite, Argb(255, 254, 254, 254), kWhite,
       {0, 255, 255, 255}},
      {"vertex colours", RasterTri8888_TAVL, kWhite, kBlack, Argb(255, 125, 0, 125), Argb(128, 255, 0, 255), {},
       Sample::Corner},
      {"vertex and global", RasterTri8888_TAVGL, kWhite, kBlack, Argb(255, 123, 123, 123), kWhite, half,
       Sample::Corner},
      {"vertex and global 888", RasterTri888_TAVGL, kWhite, kBlack, Argb(255, 123, 123, 123), kWhite, half,
       Sample::Corner},
      // Colour bytes equal to the weight over alpha 0 give a quotient of 256:
      // held at 255, not wrapped to 0.
      {"quotient 256 held", RasterTri8888_TAGL, kWhite, 0, Argb(8, 255, 255, 255), kWhite, {10, 255, 255, 255}},
  });
}

}  // namespace
