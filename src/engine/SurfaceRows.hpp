#pragma once

// Rows of the surface blits: display-format entries (premultiplied, in the
// surface's channel layout, alpha in the top byte) stored into 32-bit or
// 16-bit surface pixels. Each row routine gives exactly the result of its
// per-pixel formula below; only the loop differs.

#include <cstddef>
#include <cstdint>

#include "engine/NativeDisplay.hpp"
#include "engine/SurfacePixels.hpp"

namespace Kite {

// A straight-alpha 0xAARRGGBB pixel as a display-format entry: premultiplied
// by (alpha + 1) / 256 and packed into the display's layout, the alpha kept
// in the top byte.
inline std::uint32_t ToDisplayFormat(std::uint32_t p, const NativeDisplay& d) {
  const std::uint32_t a = p >> 24;
  const std::uint32_t red = ((p & 0xFF0000) * (a + 1)) >> 8;
  const std::uint32_t green = ((p & 0xFF00) * (a + 1)) >> 8;
  const std::uint32_t blue = ((p & 0xFF) * (a + 1)) >> 8;
  return ((red >> (24 - d.mRedBits)) << d.mRedShift & d.mRedMask) |
         ((green >> (16 - d.mGreenBits)) << d.mGreenShift & d.mGreenMask) |
         ((blue >> (8 - d.mBlueBits)) << d.mBlueShift & d.mBlueMask) | a << 24;
}

// A row of them; four at a time for the 8-8-8 layout at 16, 8 and 0.
void ToDisplayFormat(std::uint32_t* d, const std::uint32_t* s, std::size_t count, const NativeDisplay& layout);

// A premultiplied entry over a 32-bit pixel, keeping 256 - a of the pixel's
// channels; the pixel's top byte is dropped and the entry's added.
inline std::uint32_t BlendEntry32(std::uint32_t d, std::uint32_t v) {
  const std::uint32_t w = 256 - (v >> 24);
  return ((((d & 0xFF00FF) * w) >> 8) & 0xFF00FF) + v + ((((d & 0xFF00) * w) >> 8) & 0xFF00);
}

// The same over a 5-6-5 or 5-5-5 pixel in its spread form (spread is
// kSpread565 or kSpread555), the pixel kept in steps of 1/32.
inline std::uint32_t BlendEntrySpread(std::uint32_t d, std::uint32_t v, std::uint32_t spread) {
  const std::uint32_t w = 256 - (v >> 24);
  return (Fold(((Spread(d, spread) * (w >> 3)) >> 5) & spread) + v) & 0xFFFF;
}

// The entries as they are (32 bits) or their low halves (16 bits).
void CopyEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
void CopyEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count);
// The same for entries whose alpha is not 0; the others leave their pixel.
void CopyVisibleEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
void CopyVisibleEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count);
// CopyEntries of the entries from the first on while they come in groups of
// opaque ones (four, eight at 16 bits), and of an opaque rest; how many it copied.
std::size_t CopyOpaqueEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
std::size_t CopyOpaqueEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count);
// BlendEntry32 and BlendEntrySpread over a row.
void BlendEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
void BlendEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count, std::uint32_t spread);
// The same for entries whose alpha is not 0; the others leave their pixel.
void BlendVisibleEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
void BlendVisibleEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count, std::uint32_t spread);

}  // namespace Kite
