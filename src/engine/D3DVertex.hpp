#pragma once

#include <cstdint>

namespace Kite {

// The two vertex records the 3-D path hands to the device. Their field order
// and sizes are the device's vertex formats, so arrays of them are passed as
// they stand.

// Pre-transformed, lit: every screen-space draw. Untextured primitives leave
// z 0, rhw 1, specular 0 and every texture coordinate 0.
struct _D3DTLVERTEX {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 0;
  std::uint32_t diffuse = 0;   // ARGB
  std::uint32_t specular = 0;
  float tu = 0;
  float tv = 0;
  float tu2 = 0;  // the drawing context's linked texture, stage 1
  float tv2 = 0;
};

// Untransformed, lit: the 3-D triangle path, transformed by the drawing
// context's world, view and projection matrices on the device.
struct D3DLitVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  std::uint32_t diffuse = 0;
  std::uint32_t specular = 0;
  float tu = 0;
  float tv = 0;
  float tu2 = 0;
  float tv2 = 0;
};

inline constexpr std::uint32_t D3DFVF_TLVERTEX = 0x2C4;   // XYZRHW | DIFFUSE | SPECULAR | TEX2
inline constexpr std::uint32_t D3DFVF_LITVERTEX = 0x2C2;  // XYZ | DIFFUSE | SPECULAR | TEX2

static_assert(sizeof(_D3DTLVERTEX) == 40, "the device reads 40-byte vertices of format 0x2C4");
static_assert(sizeof(D3DLitVertex) == 36, "the device reads 36-byte vertices of format 0x2C2");

}  // namespace Kite
