#pragma once

// The drawing routines as instances of two parameterised routines: Gouraud
// shading of untextured triangles, and textured drawing with its sampling,
// coverage and modulation chosen at compile time, so that no per-pixel loop tests
// a feature. Pixels is one of the destination formats of RasterPixelOps.hpp.

#include <cstdint>

#include "engine/rasteriser/RasterPixelOps.hpp"
#include "engine/rasteriser/RasterScan.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

// Untextured triangles without vertex colours draw nothing, whatever the global
// colour; the walk would touch no pixel, so the routine returns at once.
inline void RasterDrawNothing(const FixedVertex*, void*, std::int32_t, const RasterTexture&, const RasterColor&,
                              const RasterClip&) {}

// Whether the values at indices from first to first + count − 1 are nowhere below
// zero along a span, given their values at its ends.
template <class Ends>
constexpr bool NonNegative(const Ends& first, const Ends& last, int from, int count) {
  for (int i = from; i < from + count; ++i)
    if (first[i] < 0 || last[i] < 0) return false;
  return true;
}

// A value the per-pixel guards hold at zero; a span found safe needs no guard.
template <bool Guarded>
constexpr std::uint32_t Held(std::uint32_t value) {
  return Guarded ? HeldAtZero(value) : value;
}

// Untextured, shaded by the interpolated vertex colours: alpha above 240.0
// stores, above 8.0 blends with its whole part, else the pixel is left alone.
template <class Pixels>
struct GouraudShader {
  using Interpolation = RasterInterpolation<true, false>;
  using Pixel = typename Pixels::Pixel;

  bool SpanIsSafe(const Interpolation::Ends& first, const Interpolation::Ends& last) const {
    return NonNegative(first, last, Interpolation::kAlpha, 4);
  }

  template <bool Guarded>
  void Shade(Pixel& pixel, const Interpolation::Values& values) const {
    const std::uint32_t alpha = Held<Guarded>(values[Interpolation::kAlpha]);
    const std::uint32_t red = Held<Guarded>(values[Interpolation::kRed]);
    const std::uint32_t green = Held<Guarded>(values[Interpolation::kGreen]);
    const std::uint32_t blue = Held<Guarded>(values[Interpolation::kBlue]);
    if (alpha > 0xF00000)
      pixel = Pixels::StoreChannels(red, green, blue);
    else if (alpha > 0x80000)
      pixel = Pixels::BlendChannels(red, green, blue, alpha >> 16, pixel);
  }
};

// With a global colour, each vertex channel is first scaled by the global one
// (value × channel) >> 8, on the routine's own copies: the caller's records, shared
// by the triangles of a fan, stay as they were.
template <class Pixels, bool GlobalColor>
void DrawGouraud(const FixedVertex* vertices, void* bits, std::int32_t pitch, const RasterTexture&,
                 const RasterColor& color, const RasterClip& clip) {
  if constexpr (GlobalColor) {
    FixedVertex scaled[3] = {vertices[0], vertices[1], vertices[2]};
    const Modulators global = GlobalModulators(color);
    for (FixedVertex& vertex : scaled) {
      vertex.alpha = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.alpha) * global.alpha) >> 8);
      vertex.red = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.red) * global.red) >> 8);
      vertex.green = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.green) * global.green) >> 8);
      vertex.blue = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.blue) * global.blue) >> 8);
    }
    RasterScanTriangle(scaled, bits, pitch, clip, GouraudShader<Pixels>{});
  } else {
    RasterScanTriangle(vertices, bits, pitch, clip, GouraudShader<Pixels>{});
  }
}

enum class RasterSampling {
  Point,     // one texel per pixel
  Filtered,  // alpha-weighted bilinear, premultiplied
};

enum class RasterCoverage {
  Opaque,    // every sample starts at weight 255, whatever its alpha
  Blended,   // the sample's alpha is its weight; 8 or less skips the pixel
  Additive,  // the sample's alpha is its weight; the weighted colour is added
};

// White is Global with every channel of the colour at 255, chosen at run time
// (see DrawTextured).
enum class RasterModulation { None, Global, Vertex, Both, White };

// Textured drawing. The weight a starts at 255 or the sample's alpha, the
// modulators lower it and the colour (a filtered colour once more by the alpha
// modulator, so that it stays premultiplied); from 240 up the colour is stored
// without reading the destination, below it is blended: a straight colour
// weighted by a, a premultiplied one as it is. Additive drawing adds that
// weighted colour to the destination at every weight.
template <class Pixels, RasterSampling Sampling, RasterCoverage Coverage, RasterModulation Modulation>
struct TexturedShader {
  static constexpr bool kVertexColors = Modulation == RasterModulation::Vertex || Modulation == RasterModulation::Both;
  static constexpr bool kAlwaysStores = Coverage == RasterCoverage::Opaque && Modulation == RasterModulation::None;
  using Interpolation = RasterInterpolation<kVertexColors, true>;
  using Values = typename Interpolation::Values;
  using Pixel = typename Pixels::Pixel;

  TexturedShader(const RasterTexture& texture, const RasterColor& color)
      : texels(texture),
        global(color),
        uLimit(std::int64_t{texels.width} * 65536 - 1),
        // Only point samples are bounded by it; a filtered triangle skips the division.
        vLimit(Sampling != RasterSampling::Point || texels.width == 0
                   ? -1
                   : std::int64_t{texels.count / texels.width} * 65536 - 1) {}

  // No vertex channel below zero, and every point sample inside the texture.
  bool SpanIsSafe(const typename Interpolation::Ends& first, const typename Interpolation::Ends& last) const {
    if (kVertexColors && !NonNegative(first, last, Interpolation::kAlpha, 4)) return false;
    if constexpr (Sampling == RasterSampling::Point) {
      const int u = Interpolation::kU, v = Interpolation::kV;
      return first[u] >= 0 && last[u] >= 0 && first[v] >= 0 && last[v] >= 0 && first[u] <= uLimit &&
             last[u] <= uLimit && first[v] <= vLimit && last[v] <= vLimit;
    }
    return true;
  }

  template <bool Guarded>
  std::uint32_t Sample(const Values& values) const {
    const std::uint32_t u = values[Interpolation::kU], v = values[Interpolation::kV];
    if constexpr (Sampling == RasterSampling::Filtered)
      return FilteredTexel(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v), texels);
    else if constexpr (Guarded)
      return PointTexel(HeldAtZero(u), HeldAtZero(v), texels);
    else
      return texels.bits[(v >> 16) * texels.width + (u >> 16)];
  }

  template <bool Guarded>
  Modulators ModulatorsAt(const Values& values) const {
    if constexpr (Modulation == RasterModulation::Global) {
      return GlobalModulators(global);
    } else {
      const std::uint32_t alpha = Held<Guarded>(values[Interpolation::kAlpha]);
      const std::uint32_t red = Held<Guarded>(values[Interpolation::kRed]);
      const std::uint32_t green = Held<Guarded>(values[Interpolation::kGreen]);
      const std::uint32_t blue = Held<Guarded>(values[Interpolation::kBlue]);
      if constexpr (Modulation == RasterModulation::Vertex)
        return VertexModulators(alpha, red, green, blue);
      else
        return CombinedModulators(global, alpha, red, green, blue);
    }
  }

  // The weight and colour lowered by the modulators (a filtered colour once
  // more by the alpha modulator, so that it stays premultiplied).
  template <bool Guarded>
  void Modulate(const Values& values, std::uint32_t& weight, std::uint32_t& color) const {
    if constexpr (Modulation == RasterModulation::White) {
      // (x × 255) >> 8 is x − 1 for x from 1 to 256, and 0 for 0: every
      // channel loses one (two for a filtered colour), held at zero.
      weight -= weight != 0;
      color = SubtractFromBytes(color & 0xFFFFFF, Sampling == RasterSampling::Filtered ? 0x020202 : 0x010101);
    } else if constexpr (Modulation != RasterModulation::None) {
      const Modulators modulators = ModulatorsAt<Guarded>(values);
      weight = ModulateWeight(weight, modulators.alpha);
      color = ModulateColor(color, modulators.red, modulators.green, modulators.blue);
      if constexpr (Sampling == RasterSampling::Filtered)
        color = ModulateColor(color, modulators.alpha, modulators.alpha, modulators.alpha);
    }
  }

  template <bool Guarded>
  void Shade(Pixel& pixel, const Values& values) const {
    std::uint32_t color = Sample<Guarded>(values);
    if constexpr (Coverage == RasterCoverage::Additive) {
      std::uint32_t weight = color >> 24;
      Modulate<Guarded>(values, weight, color);
      // An opaque texel adds its whole colour, as the additive blits do.
      if constexpr (Sampling == RasterSampling::Filtered)
        pixel = Pixels::Add(WeighPremultiplied(color), pixel);
      else
        pixel = Pixels::Add(weight == 255 ? color & 0xFFFFFF : WeighStraight(color, weight), pixel);
    } else if constexpr (kAlwaysStores) {
      pixel = Pixels::Store(color);
    } else {
      std::uint32_t weight = Coverage == RasterCoverage::Opaque ? 255 : color >> 24;
      if (Coverage == RasterCoverage::Blended && weight <= 8) return;
      Modulate<Guarded>(values, weight, color);
      if (weight >= 240)
        pixel = Pixels::Store(color);
      else if constexpr (Sampling == RasterSampling::Filtered)
        pixel = Pixels::Blend(WeighPremultiplied(color), weight, pixel);
      else
        pixel = Pixels::Blend(WeighStraight(color, weight), weight, pixel);
    }
  }

  RasterTexels texels;
  RasterColor global;
  std::int64_t uLimit;  // the largest u and v whose texel is inside the texture
  std::int64_t vLimit;
};

// A global colour of 255 in every channel modulates by a subtraction per
// channel: the same bytes as its multiplications.
template <class Pixels, RasterSampling Sampling, RasterCoverage Coverage, RasterModulation Modulation>
void DrawTextured(const FixedVertex* vertices, void* bits, std::int32_t pitch, const RasterTexture& texture,
                  const RasterColor& color, const RasterClip& clip) {
  if constexpr (Modulation == RasterModulation::Global) {
    if (color.alpha == 255 && color.red == 255 && color.green == 255 && color.blue == 255)
      return RasterScanTriangle(vertices, bits, pitch, clip,
                                TexturedShader<Pixels, Sampling, Coverage, RasterModulation::White>(texture, color));
  }
  RasterScanTriangle(vertices, bits, pitch, clip,
                     TexturedShader<Pixels, Sampling, Coverage, Modulation>(texture, color));
}

}  // namespace Kite
