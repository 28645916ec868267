#pragma once

// Pixel arithmetic of the software blitters on straight-alpha 0xAARRGGBB words,
// unsigned 32-bit unless noted.

#include <algorithm>
#include <cstdint>

namespace Kite {

// The source-over weights for a destination alpha dA and an effective source
// alpha a: the result alpha A = dA + (255 - dA) a / 255, the source weight
// w = 255 a / A and the destination weight dw = 256 - w (signed divisions). Over
// an opaque pixel A is 255 and w is a, without dividing. When A is 0 both
// weights are 0.
struct OverWeights {
  std::uint32_t alpha;
  std::uint32_t source;
  std::uint32_t dest;
};

inline OverWeights SourceOverWeights(std::uint32_t destAlpha, std::int64_t alpha) {
  if (destAlpha == 255) return {255, static_cast<std::uint32_t>(alpha), static_cast<std::uint32_t>(256 - alpha)};
  const std::int64_t resultAlpha = destAlpha + (255 - std::int64_t{destAlpha}) * alpha / 255;
  if (resultAlpha == 0) return {0, 0, 0};
  const std::int64_t source = alpha * 255 / resultAlpha;
  return {static_cast<std::uint32_t>(resultAlpha), static_cast<std::uint32_t>(source),
          static_cast<std::uint32_t>(256 - source)};
}

// Source over destination with both channel pairs rounded once.
inline std::uint32_t BlendExact(std::uint32_t d, std::uint32_t s, const OverWeights& k) {
  return k.alpha << 24 | (((d & 0xFF00FF) * k.dest + (s & 0xFF00FF) * k.source) >> 8 & 0xFF00FF) |
         (((d & 0xFF00) * k.dest + (s & 0xFF00) * k.source) >> 8 & 0xFF00);
}

// Each product rounded on its own: red and green as BlendExact, blue up to one lower.
inline std::uint32_t BlendSplit(std::uint32_t d, std::uint32_t s, const OverWeights& k) {
  return k.alpha << 24 | ((((d & 0xFF00FF) * k.dest >> 8) + ((s & 0xFF00FF) * k.source >> 8)) & 0xFF00FF) |
         ((((d & 0xFF00) * k.dest >> 8) + ((s & 0xFF00) * k.source >> 8)) & 0xFF00);
}

inline std::uint32_t BlendExact(std::uint32_t d, std::uint32_t s, std::int64_t alpha) {
  return BlendExact(d, s, SourceOverWeights(d >> 24, alpha));
}

inline std::uint32_t BlendSplit(std::uint32_t d, std::uint32_t s, std::int64_t alpha) {
  return BlendSplit(d, s, SourceOverWeights(d >> 24, alpha));
}

// A channel plus an addend, saturated at 255: the application's saturation
// table, whose index is held inside the table so that no addend can reach past it.
inline std::uint32_t Saturate(std::int64_t sum) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, 255)); }

// Adds per channel, keeping the destination's alpha.
inline std::uint32_t AddSaturated(std::uint32_t d, std::int64_t red, std::int64_t green, std::int64_t blue) {
  return (d & 0xFF000000) | Saturate((d >> 16 & 0xFF) + red) << 16 | Saturate((d >> 8 & 0xFF) + green) << 8 |
         Saturate((d & 0xFF) + blue);
}

}  // namespace Kite
