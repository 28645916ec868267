#pragma once

// Rows of straight-alpha 0xAARRGGBB pixels, four at a time where the work is
// the same for every pixel. Each gives exactly the result of its per-pixel
// formula; only the loop differs.

#include <cstddef>
#include <cstdint>

namespace Kite {

// Every pixel value.
void FillPixels(std::uint32_t* d, std::size_t count, std::uint32_t value);
// A copy of count pixels (the rows do not overlap).
void CopyPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
// The texels over an opaque row: opaque texels are copied, transparent ones
// leave their pixel, the others blend with their own alpha a: red and green
// (d × (256 − a) + s × a) >> 8, blue (d × (256 − a) >> 8) + (s × a >> 8), as
// the packed two-channel products give them, the result opaque. runs holds
// the texels' run lengths (pixels to the end of their run of opaque,
// transparent or translucent texels): whole runs are copied or skipped.
void BlendRunsOverOpaque(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* runs, std::size_t count);
// The colour over every pixel with the colour's alpha: the source-over rule,
// exact rounding (BlendExact).
void BlendColourPixels(std::uint32_t* d, std::size_t count, std::uint32_t colour);
// Additive: each colour channel of d plus the texel's channel weighted by its
// alpha, (s × a) >> 8, saturating at 255; d's alpha stays.
void AddAlphaWeightedPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count);
// Additive: each colour channel of d plus the texel's, saturating at 255; d's alpha stays.
void AddPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count);

// The per-pixel formulas.
inline std::uint32_t BlendOverOpaque(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t a = s >> 24, keep = 256 - a;
  return 0xFF000000 | (((((d & 0xFF00FF) * keep) >> 8) + (((s & 0xFF00FF) * a) >> 8)) & 0xFF00FF) |
         (((((d & 0xFF00) * keep) >> 8) + (((s & 0xFF00) * a) >> 8)) & 0xFF00);
}

// Per 9-bit lane: a lane that passed 255 becomes 255.
inline std::uint32_t SaturateLanes(std::uint32_t sum, std::uint32_t carries, std::uint32_t lanes) {
  const std::uint32_t over = sum & carries;
  return (sum | (over - (over >> 8))) & lanes;
}

// Adds rgb (each channel at most 255, alpha byte 0) to d channel by channel, saturating.
inline std::uint32_t AddSaturatedRGB(std::uint32_t d, std::uint32_t rgb) {
  return (d & 0xFF000000) | SaturateLanes((d & 0xFF00FF) + (rgb & 0xFF00FF), 0x01000100, 0xFF00FF) |
         SaturateLanes((d & 0xFF00) + (rgb & 0xFF00), 0x10000, 0xFF00);
}

inline std::uint32_t AlphaWeighted(std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  return ((((s & 0xFF00FF) * a) >> 8) & 0xFF00FF) | ((((s & 0xFF00) * a) >> 8) & 0xFF00);
}

}  // namespace Kite
