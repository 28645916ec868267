#pragma once

// The scan conversion every drawing routine shares: orders the vertices by y,
// walks the long edge and the two short edges row by row in 16.16 fixed point,
// and hands each pixel of each span, with its interpolated values, to the
// routine's shader. Pixel centres lie on whole coordinates: a pixel exactly on a
// left or top edge is drawn, one on a right or bottom edge is not.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

// The set-up arithmetic: products of 16.16 values and reciprocals in 64 bits
// keeping their low 64 bits, results cut to their low 32 bits, sums and
// differences wrapping in 32 bits. Written with unsigned operations, so that
// vertices of any value wrap as the arithmetic says instead of overflowing.
namespace RasterFixed {

constexpr std::int32_t Low32(std::int64_t value) { return static_cast<std::int32_t>(value); }
constexpr std::int64_t Product(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
constexpr std::int32_t Sum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Difference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// R(d) = 2^48 / d, so that (q × R(d)) >> 32 is q / d in 16.16 per unit.
constexpr std::int64_t Reciprocal(std::int32_t distance) { return (std::int64_t{1} << 48) / distance; }
// (a × b) >> shift, cut to 32 bits.
constexpr std::int32_t Scaled(std::int64_t a, std::int64_t b, int shift) { return Low32(Product(a, b) >> shift); }
// The smallest whole number not below a 16.16 value.
constexpr std::int32_t Ceil(std::int32_t value) { return Low32((std::int64_t{value} + 0xFFFF) >> 16); }
// The same whole number, in 16.16.
constexpr std::int32_t Ceil16(std::int32_t value) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) + 0xFFFF) & 0xFFFF0000u);
}

}  // namespace RasterFixed

// Whether every value, a signed 32-bit number at the first pixel, is one at the
// last too, so that stepping by wrap-around addition never wraps in between.
template <std::size_t Count>
constexpr bool EndsWithinInt32(const std::array<std::int64_t, Count>& last) {
  for (std::size_t i = 0; i < Count; ++i)
    if (last[i] < INT32_MIN || last[i] > INT32_MAX) return false;
  return true;
}

// The vertex fields a routine interpolates, and no others: the four colour
// channels with vertex colours, then u and v when textured.
template <bool Colors, bool Texture>
struct RasterInterpolation {
  static constexpr int kCount = (Colors ? 4 : 0) + (Texture ? 2 : 0);
  static constexpr int kAlpha = 0;
  static constexpr int kRed = 1;
  static constexpr int kGreen = 2;
  static constexpr int kBlue = 3;
  static constexpr int kU = Colors ? 4 : 0;
  static constexpr int kV = kU + 1;
  static constexpr std::array<std::int32_t FixedVertex::*, kCount> kFields = [] {
    std::array<std::int32_t FixedVertex::*, kCount> fields{};
    int next = 0;
    if constexpr (Colors) {
      fields[next++] = &FixedVertex::alpha;
      fields[next++] = &FixedVertex::red;
      fields[next++] = &FixedVertex::green;
      fields[next++] = &FixedVertex::blue;
    }
    if constexpr (Texture) {
      fields[next++] = &FixedVertex::u;
      fields[next++] = &FixedVertex::v;
    }
    return fields;
  }();

  // The values at one pixel; they step by wrap-around addition.
  using Values = std::array<std::uint32_t, kCount>;
  // The values at the first and the last pixel of a span, as exact signed numbers.
  using Ends = std::array<std::int64_t, kCount>;
};

// The largest distance, in 1/65536 of a texel, by which a span's step of u may
// miss one texel per pixel and still be drawn as runs of consecutive texels: it
// keeps a run at least 64 pixels long on average, where its per-run set-up is
// lost in the pixels.
inline constexpr std::int32_t kRasterTexelRunDrift = 1024;

// How many pixels, from one whose u has the fraction given and stepping by
// 65536 + drift, read consecutive texels: 1 to remaining.
constexpr std::int64_t ConsecutiveTexels(std::uint32_t fraction, std::int32_t drift, std::int64_t remaining) {
  if (drift == 0) return remaining;
  const std::int64_t room = drift < 0 ? fraction : 0xFFFF - fraction;
  return std::min(remaining, room / (drift < 0 ? -std::int64_t{drift} : drift) + 1);
}

// How many texels a scaled span gathers before its shader works them as a run.
inline constexpr std::int64_t kRasterGatheredTexels = 64;

// The texels of a safe span along one texel row, u starting at u and stepping
// by step as the per-pixel walk steps it, gathered a block at a time and
// shaded as runs.
template <class Shader>
void RasterShadeGatheredTexels(typename Shader::Pixel* start, std::int64_t length, const std::uint32_t* row,
                               std::uint32_t u, std::int32_t step, const Shader& shader) {
  std::uint32_t texels[kRasterGatheredTexels];
  for (std::int64_t done = 0; done < length; done += kRasterGatheredTexels) {
    const std::int64_t count = std::min(kRasterGatheredTexels, length - done);
    for (std::int64_t i = 0; i < count; ++i, u += static_cast<std::uint32_t>(step)) texels[i] = row[u >> 16];
    shader.ShadeRun(start + done, texels, count);
  }
}

// A safe span of point samples along one texel row, u stepping one texel a
// pixel or nearly so (an unscaled picture, which the 16.16 steps give as 65536
// or a unit or so less): drawn as runs of pixels over consecutive texels, which
// the shader works as row operations; the pixels read exactly the texels the
// per-pixel walk reads. A scaled or mirrored span along one row is gathered
// for a shader that works its runs four pixels at a time (kShadesFourAtATime),
// which pays for the gathering. False, drawing nothing, for any other span,
// or a shader without kShadesTexelRuns.
template <class Shader>
bool RasterShadeTexelRuns(typename Shader::Pixel* start, std::int64_t length,
                          const typename Shader::Interpolation::Values& values,
                          const std::array<std::int32_t, Shader::Interpolation::kCount>& pixelStep,
                          const typename Shader::Interpolation::Ends& first,
                          const typename Shader::Interpolation::Ends& last, const Shader& shader) {
  if constexpr (!requires { requires Shader::kShadesTexelRuns; }) {
    return false;
  } else {
    constexpr int kU = Shader::Interpolation::kU, kV = Shader::Interpolation::kV;
    const std::int64_t drift = std::int64_t{pixelStep[kU]} - 65536;
    if ((first[kV] >> 16) != (last[kV] >> 16)) return false;
    const std::uint32_t* row = shader.TexelRow(values[kV]);
    std::uint32_t u = values[kU];
    if (drift < -kRasterTexelRunDrift || drift > kRasterTexelRunDrift) {
      if constexpr (Shader::kShadesFourAtATime)
        RasterShadeGatheredTexels(start, length, row, u, pixelStep[kU], shader);
      return Shader::kShadesFourAtATime;
    }
    for (std::int64_t done = 0; done < length;) {
      const std::int64_t run = ConsecutiveTexels(u & 0xFFFF, static_cast<std::int32_t>(drift), length - done);
      shader.ShadeRun(start + done, row + (u >> 16), run);
      u += static_cast<std::uint32_t>(run) * static_cast<std::uint32_t>(pixelStep[kU]);
      done += run;
    }
    return true;
  }
}

// Shades length pixels from start, the values given at the first and stepping by
// pixelStep. A value changes linearly along a span, so its first and last values
// bound all the others: when the shader finds them safe (SpanIsSafe: no value
// below zero, no texel outside the texture), the span runs as texel runs where
// it can, else Shade<false>, which skips the per-pixel guards; otherwise
// Shade<true>.
template <class Shader>
void RasterShadeSpan(typename Shader::Pixel* start, std::int64_t length,
                     const typename Shader::Interpolation::Values& values,
                     const std::array<std::int32_t, Shader::Interpolation::kCount>& pixelStep, const Shader& shader) {
  constexpr int kCount = Shader::Interpolation::kCount;
  // Local copies, which the pixels written cannot alias, stay in registers.
  auto run = [&]<bool Guarded>() {
    const Shader spanShader = shader;
    typename Shader::Interpolation::Values current = values, step;
    for (int i = 0; i < kCount; ++i) step[i] = static_cast<std::uint32_t>(pixelStep[i]);
    typename Shader::Pixel* pixel = start;
#pragma GCC unroll 4
    for (std::int64_t n = length; n > 0; --n, ++pixel) {
      spanShader.template Shade<Guarded>(*pixel, current);
      for (int i = 0; i < kCount; ++i) current[i] += step[i];
    }
  };
  typename Shader::Interpolation::Ends first, last;
  for (int i = 0; i < kCount; ++i) {
    first[i] = static_cast<std::int32_t>(values[i]);
    last[i] = first[i] + (length - 1) * pixelStep[i];
  }
  if (!EndsWithinInt32(last) || !shader.SpanIsSafe(first, last))
    run.template operator()<true>();
  else if (!RasterShadeTexelRuns(start, length, values, pixelStep, first, last, shader))
    run.template operator()<false>();
}

// Walks the triangle of the three vertices and has the shader shade every pixel
// of every span, left to right, top to bottom. Rows and spans are kept inside
// clip, whatever the vertices: a sliver whose edge steps wrap gives meaningless
// spans, and they must not leave the destination. Skipping rows or pixels outside
// clip advances the values exactly as walking them would.
template <class Shader>
void RasterScanTriangle(const FixedVertex* vertices, void* bits, std::int32_t pitch, const RasterClip& clip,
                        const Shader& shader) {
  using namespace RasterFixed;
  using Interpolation = typename Shader::Interpolation;
  using Pixel = typename Shader::Pixel;
  using Values = typename Interpolation::Values;
  constexpr int kCount = Interpolation::kCount;

  // Order by y; equal y keeps the order of arrival.
  const FixedVertex* top = &vertices[0];
  const FixedVertex* middle = &vertices[1];
  const FixedVertex* bottom = &vertices[2];
  if (top->y > middle->y) std::swap(top, middle);
  if (middle->y > bottom->y) std::swap(middle, bottom);
  if (top->y > middle->y) std::swap(top, middle);

  const std::int32_t yTop = Ceil(top->y);
  const std::int32_t yMid = Ceil(middle->y);
  const std::int32_t yBot = Ceil(bottom->y);
  if (yTop == yBot) return;  // no pixel row

  // The long edge, top to bottom, and where it passes the middle vertex.
  const std::int64_t longReciprocal = Reciprocal(Difference(bottom->y, top->y));
  const std::int32_t longStep = Scaled(Difference(bottom->x, top->x), longReciprocal, 32);
  const std::int32_t middleRise = Difference(middle->y, top->y);
  const std::int32_t longAtMiddle = Sum(Scaled(middleRise, longStep, 16), top->x);
  if (middle->x == longAtMiddle) return;  // no width

  const std::int32_t prestep = Difference(Low32(std::int64_t{yTop} * 65536), top->y);
  const std::int32_t longStart = Sum(Scaled(longStep, prestep, 16), top->x);
  const std::int64_t widthReciprocal = Reciprocal(Difference(middle->x, longAtMiddle));
  std::array<std::int32_t, kCount> valueStart{};  // on the long edge at row yTop
  std::array<std::int32_t, kCount> rowStep{};     // along the long edge
  std::array<std::int32_t, kCount> pixelStep{};   // across a row
  for (int i = 0; i < kCount; ++i) {
    const auto field = Interpolation::kFields[i];
    rowStep[i] = Scaled(Difference(bottom->*field, top->*field), longReciprocal, 32);
    valueStart[i] = Sum(Scaled(rowStep[i], prestep, 16), top->*field);
    const std::int64_t onLongEdge = std::int64_t{top->*field} + (Product(middleRise, rowStep[i]) >> 16);
    pixelStep[i] = Scaled(std::int64_t{middle->*field} - onLongEdge, widthReciprocal, 32);
  }
  const bool longEdgeLeft = longAtMiddle < middle->x;

  const std::ptrdiff_t rowLength = static_cast<std::uint32_t>(pitch) / sizeof(Pixel);
  Pixel* const pixels = static_cast<Pixel*>(bits);

  // Rows yFrom to yTo − 1 between the long edge and a short edge whose x at row
  // yFrom is shortStart.
  auto drawRows = [&](std::int32_t yFrom, std::int32_t yTo, std::int32_t shortStart, std::int32_t shortStep) {
    const std::int64_t first = std::max<std::int64_t>(yFrom, clip.top);
    const std::int64_t end = std::min<std::int64_t>(yTo, std::int64_t{clip.bottom} + 1);
    if (first >= end) return;
    const std::int32_t longRows = Low32(first - yTop);
    std::int32_t longX = Sum(longStart, Scaled(longRows, longStep, 0));
    std::int32_t shortX = Sum(shortStart, Scaled(Low32(first - yFrom), shortStep, 0));
    std::array<std::int32_t, kCount> onLong{};
    for (int i = 0; i < kCount; ++i) onLong[i] = Sum(valueStart[i], Scaled(longRows, rowStep[i], 0));

    for (std::int64_t y = first; y < end; ++y) {
      const std::int32_t xStart = Ceil16(longEdgeLeft ? longX : shortX);
      const std::int32_t xEnd = Ceil16(longEdgeLeft ? shortX : longX);
      const std::int32_t count = Difference(xEnd, xStart) >> 16;
      const std::int32_t xFirst = xStart >> 16;
      const std::int64_t from = std::max<std::int64_t>(xFirst, clip.left);
      const std::int64_t to = std::min<std::int64_t>(std::int64_t{xFirst} + count, std::int64_t{clip.right} + 1);
      if (count > 0 && from < to) {
        const std::int32_t offset = Difference(xStart, longX);
        const std::int32_t skipped = Low32(from - xFirst);
        Values values;
        for (int i = 0; i < kCount; ++i)
          values[i] = static_cast<std::uint32_t>(
              Sum(Sum(onLong[i], Scaled(pixelStep[i], offset, 16)), Scaled(skipped, pixelStep[i], 0)));
        RasterShadeSpan(pixels + y * rowLength + from, to - from, values, pixelStep, shader);
      }
      longX = Sum(longX, longStep);
      shortX = Sum(shortX, shortStep);
      for (int i = 0; i < kCount; ++i) onLong[i] = Sum(onLong[i], rowStep[i]);
    }
  };

  if (yMid != yTop) {  // upper part: top to middle
    const std::int32_t shortStep = Scaled(Difference(middle->x, top->x), Reciprocal(middleRise), 32);
    drawRows(yTop, yMid, Sum(Scaled(shortStep, prestep, 16), top->x), shortStep);
  }
  if (yBot != yMid) {  // lower part: middle to bottom
    const std::int32_t shortStep =
        Scaled(Difference(bottom->x, middle->x), Reciprocal(Difference(bottom->y, middle->y)), 32);
    const std::int32_t middlePrestep = Difference(Low32(std::int64_t{yMid} * 65536), middle->y);
    drawRows(yMid, yBot, Sum(Scaled(shortStep, middlePrestep, 16), middle->x), shortStep);
  }
}

}  // namespace Kite
