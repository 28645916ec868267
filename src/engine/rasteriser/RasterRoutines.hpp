/*
 * Declares the constants through which the table reaches a triangle routine for a given
 * destination and set of features. The two RasterRoutines source files define them by
 * instantiating DrawGouraud for untextured triangles and DrawTextured for textured ones, with a
 * pixel type that supplies the store and blend. Those files must include this header: a const at
 * namespace scope is local to its file unless an extern declaration comes first, and the names
 * would then fail to link. Additive drawing is not declared here, as RasterAdditiveTriangle picks
 * from an array of its own.
 */
#pragma once

// The drawing routines of the table. Named RasterTri, the destination format
// (8888, 888, 565, 555; 32 or 16 where one routine serves both formats of that
// pixel size), then the features: T textured, A blended, V vertex colours,
// G global colour, L linear filtering, or 0 for none.

#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

// 32-bit destinations.
extern const RasterFunc RasterTri32_0;
// Untextured routines come only with vertex colours, with or without the global colour. L and A
// have no meaning here, since there are no texels to filter or to take alpha from.
extern const RasterFunc RasterTri8888_V;
extern const RasterFunc RasterTri8888_VG;
extern const RasterFunc RasterTri888_V;
extern const RasterFunc RasterTri888_VG;

// One pair serves 8888 and 888, because both pixel types store a colour through DirectStore.
extern const RasterFunc RasterTri32_T;
extern const RasterFunc RasterTri32_TL;
extern const RasterFunc RasterTri8888_TG;
extern const RasterFunc RasterTri8888_TGL;
extern const RasterFunc RasterTri8888_TV;
extern const RasterFunc RasterTri8888_TVL;
extern const RasterFunc RasterTri8888_TVG;
extern const RasterFunc RasterTri8888_TVGL;
extern const RasterFunc RasterTri888_TG;
extern const RasterFunc RasterTri888_TGL;
extern const RasterFunc RasterTri888_TV;
extern const RasterFunc RasterTri888_TVL;
extern const RasterFunc RasterTri888_TVG;
extern const RasterFunc RasterTri888_TVGL;

// Blending reads the destination, so not even the plain TA form is shared: 8888 uses the alpha
// stored there and 888 ignores it.
extern const RasterFunc RasterTri8888_TA;
extern const RasterFunc RasterTri8888_TAL;
extern const RasterFunc RasterTri8888_TAG;
extern const RasterFunc RasterTri8888_TAGL;
extern const RasterFunc RasterTri8888_TAV;
extern const RasterFunc RasterTri8888_TAVL;
extern const RasterFunc RasterTri8888_TAVG;
extern const RasterFunc RasterTri8888_TAVGL;
extern const RasterFunc RasterTri888_TA;
extern const RasterFunc RasterTri888_TAL;
extern const RasterFunc RasterTri888_TAG;
extern const RasterFunc RasterTri888_TAGL;
extern const RasterFunc RasterTri888_TAV;
extern const RasterFunc RasterTri888_TAVL;
extern const RasterFunc RasterTri888_TAVG;
extern const RasterFunc RasterTri888_TAVGL;

// 16-bit destinations.
extern const RasterFunc RasterTri16_0;
extern const RasterFunc RasterTri565_V;
extern const RasterFunc RasterTri565_VG;
extern const RasterFunc RasterTri555_V;
extern const RasterFunc RasterTri555_VG;

// Unlike the 32-bit T and TL, these are split by format, because the packed bits differ.
extern const RasterFunc RasterTri565_T;
extern const RasterFunc RasterTri565_TL;
extern const RasterFunc RasterTri565_TG;
extern const RasterFunc RasterTri565_TGL;
extern const RasterFunc RasterTri565_TV;
extern const RasterFunc RasterTri565_TVL;
extern const RasterFunc RasterTri565_TVG;
extern const RasterFunc RasterTri565_TVGL;
extern const RasterFunc RasterTri555_T;
extern const RasterFunc RasterTri555_TL;
extern const RasterFunc RasterTri555_TG;
extern const RasterFunc RasterTri555_TGL;
extern const RasterFunc RasterTri555_TV;
extern const RasterFunc RasterTri555_TVL;
extern const RasterFunc RasterTri555_TVG;
extern const RasterFunc RasterTri555_TVGL;

extern const RasterFunc RasterTri565_TA;
extern const RasterFunc RasterTri565_TAL;
extern const RasterFunc RasterTri565_TAG;
extern const RasterFunc RasterTri565_TAGL;
extern const RasterFunc RasterTri565_TAV;
extern const RasterFunc RasterTri565_TAVL;
extern const RasterFunc RasterTri565_TAVG;
extern const RasterFunc RasterTri565_TAVGL;
extern const RasterFunc RasterTri555_TA;
extern const RasterFunc RasterTri555_TAL;
extern const RasterFunc RasterTri555_TAG;
extern const RasterFunc RasterTri555_TAGL;
extern const RasterFunc RasterTri555_TAV;
extern const RasterFunc RasterTri555_TAVL;
extern const RasterFunc RasterTri555_TAVG;
extern const RasterFunc RasterTri555_TAVGL;

}  // namespace Kite
