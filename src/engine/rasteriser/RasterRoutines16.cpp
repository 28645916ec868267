// The drawing routines of the 16-bit destinations, 565 and 555. Each format has
// its own routines but for the one that draws nothing, since the packing differs.
#include "engine/rasteriser/RasterRoutines.hpp"
#include "engine/rasteriser/RasterShading.hpp"

namespace Kite {

using enum RasterSampling;
using enum RasterCoverage;
using enum RasterModulation;

// Untextured.
const RasterFunc RasterTri16_0 = RasterDrawNothing;
// The second argument brings in the global colour: false for V, true for VG. The layouts pack
// interpolated channels differently: a red of 255.0, 0xFF0000 in 8.16, becomes (0xFF0000 >> 8) &
// 0xF800 = 0xF800 in 565, and (0xFF0000 >> 9) & 0x7C00 = 0x7C00 in 555.
const RasterFunc RasterTri565_V = DrawGouraud<Rgb565Pixels, false>;
const RasterFunc RasterTri565_VG = DrawGouraud<Rgb565Pixels, true>;
const RasterFunc RasterTri555_V = DrawGouraud<Rgb555Pixels, false>;
const RasterFunc RasterTri555_VG = DrawGouraud<Rgb555Pixels, true>;

// Opaque textures: the texel's alpha plays no part.
const RasterFunc RasterTri565_T = DrawTextured<Rgb565Pixels, Point, Opaque, None>;
// The constants all have the same type, so a name bound to the wrong arguments still compiles. L
// must go with Filtered, G alone with Global, V alone with Vertex, and VG with Both.
const RasterFunc RasterTri565_TL = DrawTextured<Rgb565Pixels, Filtered, Opaque, None>;
const RasterFunc RasterTri565_TG = DrawTextured<Rgb565Pixels, Point, Opaque, Global>;
const RasterFunc RasterTri565_TGL = DrawTextured<Rgb565Pixels, Filtered, Opaque, Global>;
const RasterFunc RasterTri565_TV = DrawTextured<Rgb565Pixels, Point, Opaque, Vertex>;
const RasterFunc RasterTri565_TVL = DrawTextured<Rgb565Pixels, Filtered, Opaque, Vertex>;
const RasterFunc RasterTri565_TVG = DrawTextured<Rgb565Pixels, Point, Opaque, Both>;
const RasterFunc RasterTri565_TVGL = DrawTextured<Rgb565Pixels, Filtered, Opaque, Both>;
// Even the unmodulated forms need a 555 instance: Store packs the green 0x00FF00 to 0x03E0 here
// but to 0x07E0 in 565, so a 565 pixel written by this routine would show about half the green.
const RasterFunc RasterTri555_T = DrawTextured<Rgb555Pixels, Point, Opaque, None>;
const RasterFunc RasterTri555_TL = DrawTextured<Rgb555Pixels, Filtered, Opaque, None>;
const RasterFunc RasterTri555_TG = DrawTextured<Rgb555Pixels, Point, Opaque, Global>;
const RasterFunc RasterTri555_TGL = DrawTextured<Rgb555Pixels, Filtered, Opaque, Global>;
const RasterFunc RasterTri555_TV = DrawTextured<Rgb555Pixels, Point, Opaque, Vertex>;
const RasterFunc RasterTri555_TVL = DrawTextured<Rgb555Pixels, Filtered, Opaque, Vertex>;
const RasterFunc RasterTri555_TVG = DrawTextured<Rgb555Pixels, Point, Opaque, Both>;
const RasterFunc RasterTri555_TVGL = DrawTextured<Rgb555Pixels, Filtered, Opaque, Both>;

// Textures with transparent or semi-transparent texels.
const RasterFunc RasterTri565_TA = DrawTextured<Rgb565Pixels, Point, Blended, None>;
// Rgb16Pixels::Blend keeps the old pixel in 32nds. A weight of 128 gives (255 − 128) >> 3 = 15, so
// a blue field of 31 keeps (31 × 15) >> 5 = 14 before the packed source is added. From weight 248
// up, nothing of the old pixel remains.
const RasterFunc RasterTri565_TAL = DrawTextured<Rgb565Pixels, Filtered, Blended, None>;
const RasterFunc RasterTri565_TAG = DrawTextured<Rgb565Pixels, Point, Blended, Global>;
const RasterFunc RasterTri565_TAGL = DrawTextured<Rgb565Pixels, Filtered, Blended, Global>;
const RasterFunc RasterTri565_TAV = DrawTextured<Rgb565Pixels, Point, Blended, Vertex>;
const RasterFunc RasterTri565_TAVL = DrawTextured<Rgb565Pixels, Filtered, Blended, Vertex>;
const RasterFunc RasterTri565_TAVG = DrawTextured<Rgb565Pixels, Point, Blended, Both>;
const RasterFunc RasterTri565_TAVGL = DrawTextured<Rgb565Pixels, Filtered, Blended, Both>;
// The 555 masks, 0x7C1F and 0x03E0, leave out bit 15, so a blend drops whatever the old pixel held
// there.
const RasterFunc RasterTri555_TA = DrawTextured<Rgb555Pixels, Point, Blended, None>;
const RasterFunc RasterTri555_TAL = DrawTextured<Rgb555Pixels, Filtered, Blended, None>;
const RasterFunc RasterTri555_TAG = DrawTextured<Rgb555Pixels, Point, Blended, Global>;
const RasterFunc RasterTri555_TAGL = DrawTextured<Rgb555Pixels, Filtered, Blended, Global>;
const RasterFunc RasterTri555_TAV = DrawTextured<Rgb555Pixels, Point, Blended, Vertex>;
const RasterFunc RasterTri555_TAVL = DrawTextured<Rgb555Pixels, Filtered, Blended, Vertex>;
const RasterFunc RasterTri555_TAVG = DrawTextured<Rgb555Pixels, Point, Blended, Both>;
const RasterFunc RasterTri555_TAVGL = DrawTextured<Rgb555Pixels, Filtered, Blended, Both>;

}  // namespace Kite
