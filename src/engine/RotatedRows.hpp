#pragma once

// What the rotated blits of in-memory and surface images share: the set-up of
// the source and bounds, the columns of each destination row whose 2 × 2
// samples lie inside the source, and the bilinear sample with its alpha weights.

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/MemoryImage.hpp"
#include "engine/Rect.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

// One row's columns, start to end inclusive.
struct ColumnRange {
  std::int64_t start;
  std::int64_t end;
  bool Empty() const { return start > end; }
};

inline std::int64_t DivideTowardZero(std::int64_t a, std::int64_t b) { return a / b; }

inline std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline std::int64_t CeilDivide(std::int64_t a, std::int64_t b) { return -FloorDivide(-a, b); }

// The span clipping of one axis: position r of the row's first column, step d,
// size n of the source along that axis, and the bound a falling position stops
// at. It keeps the columns whose samples stay clear of the source's far edge
// and, stepping forward, of its first column or row, as the blit always did.
inline void ClipAxis(std::int64_t r, std::int64_t d, std::int64_t n, std::int64_t fallingBound, ColumnRange& range) {
  if (d < 0) {
    if (r < 0) range.end = -1;
    range.start = std::max(range.start, DivideTowardZero((n << 16) - 0x27FFF - r, d));
    range.end = std::min(range.end, DivideTowardZero(fallingBound - r, d));
  } else if (d > 0) {
    if ((r >> 16) >= n - 1) range.end = -1;
    range.start = std::max(range.start, DivideTowardZero(0x10000 - r, d));
    range.end = std::min(range.end, DivideTowardZero((n << 16) - 0x17FFF - r, d));
  } else if (r < 0 || r >= (n - 1) << 16) {
    range.end = -1;
  }
}

// Keeps only the columns whose four texels lie inside the source:
// 0 <= r + k d < (n - 1) << 16.
inline void KeepSamplesInside(std::int64_t r, std::int64_t d, std::int64_t n, ColumnRange& range) {
  const std::int64_t last = ((n - 1) << 16) - 1;
  if (d > 0) {
    range.start = std::max(range.start, CeilDivide(-r, d));
    range.end = std::min(range.end, FloorDivide(last - r, d));
  } else if (d < 0) {
    range.start = std::max(range.start, CeilDivide(last - r, d));
    range.end = std::min(range.end, FloorDivide(-r, d));
  } else if (r < 0 || r > last) {
    range.end = -1;
  }
}

// The four bilinear weights of a sample, alpha included, and its channel sums.
struct Sample {
  std::uint32_t red = 0, green = 0, blue = 0, total = 0;
};

// The texels' channels weighted and summed, each channel in its own place:
// red (c & 0xFF0000) × w summed, and so on. Weights of at most 255 (all but
// those of a tint alpha past 255) sum to at most 255, so the sums need no
// more than 32 bits and come out of 16-bit products summed in pairs exactly
// as of 32-bit ones.
inline Sample WeightedSums(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                           std::uint32_t w00, std::uint32_t w10, std::uint32_t w01, std::uint32_t w11) {
  Sample s;
  s.total = w00 + w10 + w01 + w11;
  if ((w00 | w10 | w01 | w11) > 0xFF) {
    s.red = (c00 & 0xFF0000) * w00 + (c10 & 0xFF0000) * w10 + (c01 & 0xFF0000) * w01 + (c11 & 0xFF0000) * w11;
    s.green = (c00 & 0xFF00) * w00 + (c10 & 0xFF00) * w10 + (c01 & 0xFF00) * w01 + (c11 & 0xFF00) * w11;
    s.blue = (c00 & 0xFF) * w00 + (c10 & 0xFF) * w10 + (c01 & 0xFF) * w01 + (c11 & 0xFF) * w11;
    return s;
  }
  const __m128i zero = _mm_setzero_si128();
  // Two texels a register, channel by channel: blue, blue, green, green, red, red, alpha, alpha.
  auto pair = [&zero](std::uint32_t a, std::uint32_t b) {
    return _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))), zero);
  };
  auto weights = [](std::uint32_t a, std::uint32_t b) { return _mm_set1_epi32(static_cast<int>(a | b << 16)); };
  const __m128i sums = _mm_add_epi32(_mm_madd_epi16(pair(c00, c10), weights(w00, w10)),
                                     _mm_madd_epi16(pair(c01, c11), weights(w01, w11)));
  s.blue = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums));
  s.green = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(sums, 0x55))) << 8;
  s.red = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(sums, 0xAA))) << 16;
  return s;
}

// The bilinear weights of the four texels by the sample's place between
// them alone (16 bits of fraction), before their alphas.
struct PlaceWeights {
  PlaceWeights(std::int32_t u, std::int32_t v) {
    const std::uint32_t fu = (static_cast<std::uint32_t>(u) & 0xFFFE) + 1;
    const std::uint32_t fv = (static_cast<std::uint32_t>(v) & 0xFFFE) + 1;
    p00 = ((0x10000 - fu) * (0x10000 - fv)) >> 16;
    p10 = ((0x10000 - fv) * fu) >> 16;
    p01 = ((0x10000 - fu) * fv) >> 16;
    p11 = (fu * fv) >> 16;
  }
  std::uint32_t p00, p10, p01, p11;
};

// The sample of the four texels (top left, top right, bottom left, bottom right).
inline Sample SampleOf(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                       const PlaceWeights& place, std::uint32_t tintAlpha, bool tinted) {
  std::uint32_t w00 = ((c00 >> 24) * place.p00) >> 16;
  std::uint32_t w10 = ((c10 >> 24) * place.p10) >> 16;
  std::uint32_t w01 = ((c01 >> 24) * place.p01) >> 16;
  std::uint32_t w11 = ((c11 >> 24) * place.p11) >> 16;
  if (tinted) {
    w00 = (w00 * tintAlpha) >> 8;
    w10 = (w10 * tintAlpha) >> 8;
    w01 = (w01 * tintAlpha) >> 8;
    w11 = (w11 * tintAlpha) >> 8;
  }
  return WeightedSums(c00, c10, c01, c11, w00, w10, w01, w11);
}

template <class Texel>
Sample SampleAt(const Texel& texel, std::int32_t u, std::int32_t v, std::uint32_t tintAlpha, bool tinted) {
  const int iu = u >> 16, iv = v >> 16;
  return SampleOf(texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1), PlaceWeights(u, v),
                  tintAlpha, tinted);
}

// The samples of an upright span, u stepping one texel a pixel and v not at
// all: every pixel reads the same two texel rows at the same fractions, so
// the place weights are worked out once. top is the upper row's texel of
// column 0.
class UprightSamples {
 public:
  UprightSamples(const std::uint32_t* top, std::size_t rowLength, std::int32_t u, std::int32_t v)
      : top_(top + (u >> 16)), bottom_(top_ + rowLength), place_(u, v) {}

  // The sample of the span's pixel k.
  Sample At(std::int64_t k, std::uint32_t tintAlpha, bool tinted) const {
    return SampleOf(top_[k], top_[k + 1], bottom_[k], bottom_[k + 1], place_, tintAlpha, tinted);
  }

 private:
  const std::uint32_t* top_;
  const std::uint32_t* bottom_;
  PlaceWeights place_;
};

inline bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The source image, its rectangle cut to it (every remaining texel keeping
// its place on the destination), the position and centre moved with the cut,
// and the destination bounds.
struct RotatedSetup {
  MemoryImage* image = nullptr;
  Rect src;
  float x = 0, y = 0, centerX = 0, centerY = 0;
  DRect bounds;
};

inline bool SetUpRotation(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                          float centerX, float centerY, RotatedSetup& r) {
  r.src = srcRect;
  r.image = ResolveSource(source, r.src);
  if (r.image == nullptr || !AllFinite({x, y, angle, centerX, centerY})) return false;
  const Rect inside = r.src.Intersection(Rect(0, 0, r.image->mWidth, r.image->mHeight));
  if (inside.width <= 0 || inside.height <= 0 || inside.width > 0x7FFF || inside.height > 0x7FFF) return false;
  r.x = x + static_cast<float>(inside.x - r.src.x);
  r.y = y + static_cast<float>(inside.y - r.src.y);
  r.centerX = centerX - static_cast<float>(inside.x - r.src.x);
  r.centerY = centerY - static_cast<float>(inside.y - r.src.y);
  r.src = inside;
  return RotatedBounds(r.x, r.y, r.src, clip, angle, r.centerX, r.centerY, r.bounds);
}

// Calls span(destX, destY, u, v, du, dv, count) for the drawn columns of every
// row of the bounds: u and v are the 16.16 source position of the first, each
// worked out afresh per row.
template <class Span>
void ForEachRotatedSpan(const RotatedSetup& r, double angle, Span span) {
  const double cosine = std::cos(angle), sine = std::sin(angle);
  const std::int64_t du = TruncateToInt(cosine * 65536), dv = TruncateToInt(sine * 65536);
  const std::int64_t width = r.src.width, height = r.src.height;
  const int left = TruncateToInt(r.bounds.x), top = TruncateToInt(r.bounds.y);
  const std::int64_t lastColumn = TruncateToInt(r.bounds.width - 1.0);
  for (int row = 0; row < r.bounds.height; ++row) {
    const float dx = static_cast<float>(left) - r.centerX - r.x;
    const float dy = static_cast<float>(top + row) - r.centerY - r.y;
    const std::int64_t uRow = TruncateToInt((dx * cosine - dy * sine + r.centerX) * 65536);
    const std::int64_t vRow = TruncateToInt((dy * cosine + dx * sine + r.centerY) * 65536);
    ColumnRange columns{0, lastColumn};
    ClipAxis(uRow, du, width, 0x7FFF, columns);
    ClipAxis(vRow, dv, height, 0, columns);
    KeepSamplesInside(uRow, du, width, columns);
    KeepSamplesInside(vRow, dv, height, columns);
    if (columns.Empty()) continue;
    span(left + static_cast<int>(columns.start), top + row, static_cast<std::int32_t>(uRow + columns.start * du),
         static_cast<std::int32_t>(vRow + columns.start * dv), static_cast<std::int32_t>(du),
         static_cast<std::int32_t>(dv), columns.end - columns.start + 1);
  }
}

}  // namespace Kite
