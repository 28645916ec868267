#pragma once

// The drawing routines as instances of two parameterised routines: Gouraud
// shading of untextured triangles, and textured drawing with its sampling,
// coverage and modulation chosen at compile time, so that no per-pixel loop tests
// a feature. Pixels is one of the destination formats of RasterPixelOps.hpp.

#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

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
  // Point samples whose pixels depend on their texels alone can be shaded a
  // run of consecutive texels at a time (see RasterShadeTexelRuns).
  static constexpr bool kShadesTexelRuns = Sampling == RasterSampling::Point && !kVertexColors;
  // Whether ShadeRun takes its pixels four at a time (see ShadeRun).
  static constexpr bool kShadesFourAtATime =
      kShadesTexelRuns && sizeof(typename Pixels::Pixel) == 4 && Coverage != RasterCoverage::Additive &&
      (Modulation == RasterModulation::None || Modulation == RasterModulation::White);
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
    ShadeSample<Guarded>(pixel, Sample<Guarded>(values), values);
  }

  // The texels of texel row v >> 16 of a safe span.
  const std::uint32_t* TexelRow(std::uint32_t v) const { return texels.bits + (v >> 16) * texels.width; }

  // count pixels from pixel over the texels from texel, each as Shade<false>
  // draws it. Four at a time on 32-bit pixels where a texel is stored as it
  // stands, or lowered one step (white): an opaque texture, or the opaque and
  // clear texels of a blended one; the others one by one.
  void ShadeRun(Pixel* pixel, const std::uint32_t* texel, std::int64_t count) const {
    static_assert(kShadesTexelRuns, "the pixels of a run must depend on their texels alone");
    const Values unused{};
    std::int64_t k = 0;
    if constexpr (kShadesFourAtATime) {
      // The weight a texel of alpha a gets is a, or a − 1 for white: stored from 240 up.
      constexpr int kStoredAlpha = Modulation == RasterModulation::White ? 241 : 240;
      for (; k + 4 <= count; k += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel + k));
        if constexpr (Coverage == RasterCoverage::Blended) {
          const __m128i alpha = _mm_srli_epi32(four, 24);
          const __m128i stored = _mm_cmpgt_epi32(alpha, _mm_set1_epi32(kStoredAlpha - 1));
          if (_mm_movemask_epi8(stored) != 0xFFFF) {
            const __m128i drawn = _mm_cmpgt_epi32(alpha, _mm_set1_epi32(8));
            if (_mm_movemask_epi8(drawn) == 0) continue;
            if constexpr (std::is_same_v<Pixels, Rgb888Pixels>) {
              auto* four_pixels = reinterpret_cast<__m128i*>(pixel + k);
              const __m128i under = _mm_loadu_si128(four_pixels);
              const __m128i blended = RgbBlendFour(four, alpha, under);
              const __m128i shaded = _mm_or_si128(_mm_and_si128(stored, StoreFour(four)),
                                                  _mm_andnot_si128(stored, blended));
              _mm_storeu_si128(four_pixels, _mm_or_si128(_mm_and_si128(drawn, shaded), _mm_andnot_si128(drawn, under)));
            } else {
              for (int j = 0; j < 4; ++j) ShadeSample<false>(pixel[k + j], texel[k + j], unused);
            }
            continue;
          }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + k), StoreFour(four));
      }
    }
    for (; k < count; ++k) ShadeSample<false>(pixel[k], texel[k], unused);
  }

  // Four texels stored into 32-bit pixels: Pixels::Store of each colour, the
  // colour lowered one step per channel (white) or as it stands.
  static __m128i StoreFour(__m128i four) {
    if constexpr (Modulation == RasterModulation::White)
      four = _mm_subs_epu8(four, _mm_set1_epi32(0x010101));
    return _mm_or_si128(four, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  }

  // RgbBlend of four texels of alpha from 9 up over four pixels, by the
  // weight and colour Modulate gives them: each channel (c × a) >> 8 plus
  // (d × (255 − a)) >> 8, in 16-bit lanes, where no sum passes 254.
  static __m128i RgbBlendFour(__m128i four, __m128i alpha, __m128i under) {
    __m128i weight = alpha, color = four;
    if constexpr (Modulation == RasterModulation::White) {
      weight = _mm_sub_epi32(alpha, _mm_set1_epi32(1));
      color = _mm_subs_epu8(four, _mm_set1_epi32(0x010101));
    }
    const __m128i weights = _mm_or_si128(weight, _mm_slli_epi32(weight, 16));  // a in both halves of its pixel
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    auto half = [&](__m128i c, __m128i d, __m128i a) {
      const __m128i source = _mm_srli_epi16(_mm_mullo_epi16(c, a), 8);
      const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8);
      return _mm_add_epi16(source, kept);
    };
    const __m128i low = half(_mm_unpacklo_epi8(color, zero), _mm_unpacklo_epi8(under, zero),
                             _mm_unpacklo_epi32(weights, weights));
    const __m128i high = half(_mm_unpackhi_epi8(color, zero), _mm_unpackhi_epi8(under, zero),
                              _mm_unpackhi_epi32(weights, weights));
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  }

  template <bool Guarded>
  void ShadeSample(Pixel& pixel, std::uint32_t color, const Values& values) const {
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
