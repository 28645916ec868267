#pragma once

// What the surface drawing of DDImage reads of a locked surface: its depth,
// its rows, and per channel the mask, shift, width and saturating add table.

#include <cstddef>
#include <cstdint>

#include "engine/NativeDisplay.hpp"
#include "platform/direct_draw.hpp"

namespace Kite {

// The 5-6-5 and 5-5-5 spread forms: green in the upper half of a 32-bit word,
// red and blue in the lower, with gaps between the fields, so that one
// multiply scales all three channels.
inline constexpr std::uint32_t kSpread565 = 0x07E0F81F;
inline constexpr std::uint32_t kSpread555 = 0x03E07C1F;

inline std::uint32_t Spread(std::uint32_t p, std::uint32_t k) { return (p | (p << 16)) & k; }
inline std::uint32_t Fold(std::uint32_t d) { return ((d >> 16) | d) & 0xFFFF; }

// Entry i is min(i, 2^bits - 1), for i up to twice the maximum.
const std::int32_t* SaturationTableOf(std::uint32_t bits);

struct SurfaceChannel {
  std::uint32_t mask = 0;
  std::uint32_t shift = 0;
  std::uint32_t bits = 0;
  const std::int32_t* table = nullptr;

  std::uint32_t Add(std::uint32_t a, std::uint32_t b) const {
    return static_cast<std::uint32_t>(table[a + b]) << shift;
  }
};

struct SurfacePixels {
  SurfacePixels(const platform::DDSURFACEDESC& lock, const NativeDisplay& layout);

  bool Drawable() const { return depth == 16 || depth == 32; }
  // The spread mask of a 5-6-5 or 5-5-5 surface (by its green mask), else 0.
  std::uint32_t SpreadMask() const {
    return depth != 16 ? 0 : green.mask == 0x07E0 ? kSpread565 : green.mask == 0x03E0 ? kSpread555 : 0;
  }
  // The rasteriser's pixel format: 0x888 for 32 bits, 0x565 or 0x555, else 0.
  std::int32_t RasterFormat() const;

  template <class P>
  P* Row(int y) const {
    return reinterpret_cast<P*>(bits) + static_cast<std::ptrdiff_t>(y) * rowPixels;
  }
  template <class P>
  P* At(int x, int y) const {
    return Row<P>(y) + x;
  }

  std::uint32_t depth;
  std::uint8_t* bits;
  std::ptrdiff_t rowPixels;  // pitch in whole pixels
  SurfaceChannel red, green, blue;
};

// Runs draw with a typed null pointer of the surface's pixel word (16 or 32
// bits); other depths draw nothing.
template <class Draw>
void WithPixelType(const SurfacePixels& surface, Draw draw) {
  if (surface.depth == 16)
    draw(static_cast<std::uint16_t*>(nullptr));
  else if (surface.depth == 32)
    draw(static_cast<std::uint32_t*>(nullptr));
}

}  // namespace Kite
