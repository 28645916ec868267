// The drawing routines of the 32-bit destinations: 8888 keeps and reads its alpha
// byte, 888 never reads it and writes 0xFF. A routine that never reads the
// destination and always writes alpha 0xFF serves both formats.
#include "engine/rasteriser/RasterRoutines.hpp"
#include "engine/rasteriser/RasterShading.hpp"

namespace Kite {

using enum RasterSampling;
using enum RasterCoverage;
using enum RasterModulation;

// Untextured.
const RasterFunc RasterTri32_0 = RasterDrawNothing;
// Argb8888Pixels::BlendChannels keeps fraction bits that the 888 version drops. A red of 1.5 at
// weight 200 gives (0x18000 × 200) >> 8 = 0x12C00, a red byte of 1; WeighChannels in 888 starts
// from the whole part 1 and gets 0.
const RasterFunc RasterTri8888_V = DrawGouraud<Argb8888Pixels, false>;
const RasterFunc RasterTri8888_VG = DrawGouraud<Argb8888Pixels, true>;
const RasterFunc RasterTri888_V = DrawGouraud<Rgb888Pixels, false>;
const RasterFunc RasterTri888_VG = DrawGouraud<Rgb888Pixels, true>;

// Opaque textures: the texel's alpha plays no part.
const RasterFunc RasterTri32_T = DrawTextured<Argb8888Pixels, Point, Opaque, None>;
// Argb8888Pixels stands for both formats here: its Store is the same as that of Rgb888Pixels. A
// change to either Store would call for separate routines.
const RasterFunc RasterTri32_TL = DrawTextured<Argb8888Pixels, Filtered, Opaque, None>;
// Modulators carry an alpha factor besides the colours, and the two pixel types differ in how they
// blend, so the modulated forms are instantiated per format.
const RasterFunc RasterTri8888_TG = DrawTextured<Argb8888Pixels, Point, Opaque, Global>;
const RasterFunc RasterTri8888_TGL = DrawTextured<Argb8888Pixels, Filtered, Opaque, Global>;
const RasterFunc RasterTri8888_TV = DrawTextured<Argb8888Pixels, Point, Opaque, Vertex>;
const RasterFunc RasterTri8888_TVL = DrawTextured<Argb8888Pixels, Filtered, Opaque, Vertex>;
// CombinedModulators merges the two colours with one truncation: a global 128 and a vertex channel
// of 255.0 give (128 × 0xFF0000) >> 24 = 127.
const RasterFunc RasterTri8888_TVG = DrawTextured<Argb8888Pixels, Point, Opaque, Both>;
const RasterFunc RasterTri8888_TVGL = DrawTextured<Argb8888Pixels, Filtered, Opaque, Both>;
const RasterFunc RasterTri888_TG = DrawTextured<Rgb888Pixels, Point, Opaque, Global>;
const RasterFunc RasterTri888_TGL = DrawTextured<Rgb888Pixels, Filtered, Opaque, Global>;
const RasterFunc RasterTri888_TV = DrawTextured<Rgb888Pixels, Point, Opaque, Vertex>;
const RasterFunc RasterTri888_TVL = DrawTextured<Rgb888Pixels, Filtered, Opaque, Vertex>;
const RasterFunc RasterTri888_TVG = DrawTextured<Rgb888Pixels, Point, Opaque, Both>;
const RasterFunc RasterTri888_TVGL = DrawTextured<Rgb888Pixels, Filtered, Opaque, Both>;

// Textures with transparent or semi-transparent texels.
const RasterFunc RasterTri8888_TA = DrawTextured<Argb8888Pixels, Point, Blended, None>;
// The 8888 blend also builds up alpha. At weight 128 over a pixel of alpha 0, the coverage is 256
// − ((128 × 256) >> 8) = 128: the alpha stored is 127, and a source term of 50 is divided back to
// 256 × 50 / 128 = 100.
const RasterFunc RasterTri8888_TAL = DrawTextured<Argb8888Pixels, Filtered, Blended, None>;
const RasterFunc RasterTri8888_TAG = DrawTextured<Argb8888Pixels, Point, Blended, Global>;
const RasterFunc RasterTri8888_TAGL = DrawTextured<Argb8888Pixels, Filtered, Blended, Global>;
const RasterFunc RasterTri8888_TAV = DrawTextured<Argb8888Pixels, Point, Blended, Vertex>;
const RasterFunc RasterTri8888_TAVL = DrawTextured<Argb8888Pixels, Filtered, Blended, Vertex>;
const RasterFunc RasterTri8888_TAVG = DrawTextured<Argb8888Pixels, Point, Blended, Both>;
const RasterFunc RasterTri8888_TAVGL = DrawTextured<Argb8888Pixels, Filtered, Blended, Both>;
// RgbBlend takes the destination as opaque whatever its top byte holds. At weight 128 an old
// channel of 200 keeps (200 × 127) >> 8 = 99, to which the weighted source is added.
const RasterFunc RasterTri888_TA = DrawTextured<Rgb888Pixels, Point, Blended, None>;
const RasterFunc RasterTri888_TAL = DrawTextured<Rgb888Pixels, Filtered, Blended, None>;
const RasterFunc RasterTri888_TAG = DrawTextured<Rgb888Pixels, Point, Blended, Global>;
const RasterFunc RasterTri888_TAGL = DrawTextured<Rgb888Pixels, Filtered, Blended, Global>;
const RasterFunc RasterTri888_TAV = DrawTextured<Rgb888Pixels, Point, Blended, Vertex>;
const RasterFunc RasterTri888_TAVL = DrawTextured<Rgb888Pixels, Filtered, Blended, Vertex>;
const RasterFunc RasterTri888_TAVG = DrawTextured<Rgb888Pixels, Point, Blended, Both>;
const RasterFunc RasterTri888_TAVGL = DrawTextured<Rgb888Pixels, Filtered, Blended, Both>;

}  // namespace Kite
