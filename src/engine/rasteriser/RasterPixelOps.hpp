#pragma once

// The per-pixel operations the drawing routines are built from: texel fetches,
// modulation by vertex and global colours, and the store and blend of each
// destination format. All arithmetic is unsigned 32-bit unless stated; colours
// travel as words with red in bits 16-23, green in 8-15 and blue in 0-7.

#include <emmintrin.h>

#include <array>
#include <cstdint>

#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

// The floor of a 16.16 value: its fraction cleared, toward minus infinity for
// negative values too.
constexpr std::int32_t FixedFloor16(std::int32_t x) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) & 0xFFFF0000u);
}

// The stepping can carry an interpolated value a few units of 1/65536 below zero
// next to an edge where it is 0. Read as unsigned, such a value would be a
// far-away texel or a full-strength channel (a stray bright or opaque pixel on
// the edge), so the routines hold it at zero where they read it.
constexpr std::uint32_t HeldAtZero(std::uint32_t value) { return static_cast<std::int32_t>(value) < 0 ? 0 : value; }

// What the fetches read of a texture record.
struct RasterTexels {
  explicit RasterTexels(const RasterTexture& texture)
      : bits(texture.bits),
        width(static_cast<std::uint32_t>(texture.width)),
        count(static_cast<std::uint32_t>(texture.count)),
        squareLimit(count > width + 1 ? count - width - 1 : 0) {}

  // The texel at index, or 0 (transparent black) at or past the texel count.
  std::uint32_t At(std::uint32_t index) const { return index < count ? bits[index] : 0; }

  const std::uint32_t* bits;
  std::uint32_t width;
  std::uint32_t count;
  // Below it, an index has all of its 2 × 2 filter square among the texels.
  std::uint32_t squareLimit;
};

// One texel per pixel. Only the whole index is range-tested: a column of width or
// more reads into the next row, a row of height or more reads texel 0.
inline std::uint32_t PointTexel(std::uint32_t u, std::uint32_t v, const RasterTexels& texels) {
  return texels.At((v >> 16) * texels.width + (u >> 16));
}

// The alpha-weighted bilinear sample of the four texels around (u, v) − half a
// texel. Its alpha byte is the sum of the four weights (at most 254) and its
// colour is premultiplied by it: a neighbour of alpha 0, or outside the texels,
// adds nothing. The fractions are forced odd so that every product fits 32 bits.
inline std::uint32_t FilteredTexel(std::int32_t u, std::int32_t v, const RasterTexels& texels) {
  const std::uint32_t su = static_cast<std::uint32_t>(u) - 0x8000;
  const std::uint32_t sv = static_cast<std::uint32_t>(v) - 0x8000;
  const std::int32_t fu = FixedFloor16(static_cast<std::int32_t>(su));
  const std::int32_t fv = FixedFloor16(static_cast<std::int32_t>(sv));
  const std::uint32_t index =
      static_cast<std::uint32_t>(fv >> 16) * texels.width + static_cast<std::uint32_t>(fu >> 16);
  std::uint32_t t00, t10, t01, t11;
  if (index < texels.squareLimit) {  // the common case, without a test per texel
    const std::uint32_t* square = texels.bits + index;
    t00 = square[0], t10 = square[1], t01 = square[texels.width], t11 = square[texels.width + 1];
  } else {
    t00 = texels.At(index), t10 = texels.At(index + 1);
    t01 = texels.At(index + texels.width), t11 = texels.At(index + texels.width + 1);
  }

  const std::uint32_t fx = ((su - static_cast<std::uint32_t>(fu)) & 0xFFFE) + 1;
  const std::uint32_t fy = ((sv - static_cast<std::uint32_t>(fv)) & 0xFFFE) + 1;
  const std::uint32_t w00 = ((t00 >> 24) * (((65536 - fx) * (65536 - fy)) >> 16)) >> 16;
  const std::uint32_t w10 = ((t10 >> 24) * (((65536 - fy) * fx) >> 16)) >> 16;
  const std::uint32_t w01 = ((t01 >> 24) * (((65536 - fx) * fy) >> 16)) >> 16;
  const std::uint32_t w11 = ((t11 >> 24) * ((fx * fy) >> 16)) >> 16;

  // Red and blue are weighted together: a blue sum stays below 2^16, so it never
  // reaches red's bits, and each channel is its own sum divided by 256.
  auto channels = [&](std::uint32_t mask) {
    return (((t00 & mask) * w00 + (t10 & mask) * w10 + (t01 & mask) * w01 + (t11 & mask) * w11) >> 8) & mask;
  };
  return ((w00 + w10 + w01 + w11) << 24) | channels(0xFF00FF) | channels(0xFF00);
}

// One factor per channel; each multiplies a weight or colour byte, the product
// shifted right by 8, so a modulator of 255 still lowers 255 to 254.
struct Modulators {
  std::uint32_t alpha;
  std::uint32_t red;
  std::uint32_t green;
  std::uint32_t blue;
};

constexpr Modulators GlobalModulators(const RasterColor& color) {
  return {static_cast<std::uint32_t>(color.alpha), static_cast<std::uint32_t>(color.red),
          static_cast<std::uint32_t>(color.green), static_cast<std::uint32_t>(color.blue)};
}

// From interpolated 16.16 vertex channels: their whole parts.
constexpr Modulators VertexModulators(std::uint32_t alpha, std::uint32_t red, std::uint32_t green,
                                      std::uint32_t blue) {
  return {alpha >> 16, red >> 16, green >> 16, blue >> 16};
}

// Global channel × the whole 16.16 vertex channel, divided by 256 with one
// truncation: the global colour enters once, the vertices stay unscaled.
constexpr Modulators CombinedModulators(const RasterColor& color, std::uint32_t alpha, std::uint32_t red,
                                        std::uint32_t green, std::uint32_t blue) {
  const Modulators global = GlobalModulators(color);
  return {(global.alpha * alpha) >> 24, (global.red * red) >> 24, (global.green * green) >> 24,
          (global.blue * blue) >> 24};
}

constexpr std::uint32_t ModulateWeight(std::uint32_t weight, std::uint32_t modulator) {
  return (weight * modulator) >> 8;
}

// Each colour byte multiplied in place by its modulator; the alpha byte is dropped.
constexpr std::uint32_t ModulateColor(std::uint32_t color, std::uint32_t red, std::uint32_t green,
                                      std::uint32_t blue) {
  return ((((color & 0xFF0000) * red) >> 8) & 0xFF0000) | ((((color & 0xFF00) * green) >> 8) & 0xFF00) |
         ((((color & 0xFF) * blue) >> 8) & 0xFF);
}

// A weighted source colour word: each channel (channel × a) >> 8, red and blue
// weighted by one multiplication. The 888 and 16-bit blends add it to the
// weighted destination.
constexpr std::uint32_t WeighStraight(std::uint32_t color, std::uint32_t weight) {
  return ((((color & 0xFF00FF) * weight) >> 8) & 0xFF00FF) | ((((color & 0xFF00) * weight) >> 8) & 0xFF00);
}

// A premultiplied colour is its own weighted source.
constexpr std::uint32_t WeighPremultiplied(std::uint32_t color) { return color & 0xFFFFFF; }

// Weighted source from interpolated 8.16 channels: their whole parts times a.
constexpr std::uint32_t WeighChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                      std::uint32_t weight) {
  return (((((red & 0xFF0000) | (blue >> 16)) * weight) >> 8) & 0xFF00FF) |
         ((((green & 0xFF0000) * weight) >> 16) & 0xFF00);
}

// The direct store of a 32-bit pixel: the colour with alpha byte 0xFF.
constexpr std::uint32_t DirectStore(std::uint32_t color) { return color | 0xFF000000; }

// The opaque store from interpolated 8.16 channels: their whole parts.
constexpr std::uint32_t DirectStoreChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return 0xFF000000 | (red & 0xFF0000) | ((green >> 8) & 0xFF00) | ((blue >> 16) & 0xFF);
}

// floor(n / w) for n < 2^24 and w from 1 to 256 by one multiplication: with
// m = ceil(2^32 / w), (n × m) >> 32 is exact whenever n × (w − 1) < 2^32.
inline constexpr std::array<std::uint64_t, 257> kCoverageReciprocals = [] {
  std::array<std::uint64_t, 257> table{};
  for (std::uint64_t w = 1; w <= 256; ++w) table[w] = ((std::uint64_t{1} << 32) + w - 1) / w;
  return table;
}();

// One channel of the ARGB blend: its numerator divided by the coverage. The
// quotient passes 255 only when a modulated premultiplied channel equals its
// weight over a destination of alpha 0 (or for the meaningless values of a
// sliver); it is held at 255 there, where keeping its low byte would turn a
// bright channel black.
constexpr std::uint32_t CoverageQuotient(std::uint32_t numerator, std::uint32_t coverage) {
  const auto quotient = static_cast<std::uint32_t>((numerator * kCoverageReciprocals[coverage]) >> 32);
  return quotient < 255 ? quotient : 255;
}

// Per byte max(x − y, 0).
inline std::uint32_t SubtractFromBytes(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(
      _mm_subs_epu8(_mm_cvtsi32_si128(static_cast<int>(x)), _mm_cvtsi32_si128(static_cast<int>(y)))));
}

// Per byte min(x + y, 255).
inline std::uint32_t SaturatingAddBytes(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(
      _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(x)), _mm_cvtsi32_si128(static_cast<int>(y)))));
}

// The ARGB blend of 0x8888 destinations, for a weight a from 0 to 240 and the
// source terms P, one byte per channel in a colour word. The result's coverage W
// is the union of both alphas, 256 − (256 − a)(256 − da) / 256, and each channel
// (256 × P + (256 − a) × ((d × da) >> 8)) / W, so colours stay straight. W is 0
// only when a and da are both 0, and the pixel becomes 0.
inline std::uint32_t ArgbBlendDividing(std::uint32_t weight, std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t da = destination >> 24;
  const std::uint32_t kept = 256 - weight;
  const std::uint32_t coverage = 256 - ((kept * (256 - da)) >> 8);
  if (coverage == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t term = (((destination >> shift) & 0xFF) * da) >> 8;
    return CoverageQuotient(256 * ((source >> shift) & 0xFF) + kept * term, coverage) << shift;
  };
  return ((coverage - 1) << 24) | channel(16) | channel(8) | channel(0);
}

// Over an opaque pixel, the common case, W is 256: each channel is
// P + (256 − a) × term / 256, red and blue scaled by one multiplication. Forced
// inline into the span loops, whose size would otherwise keep it out; the rest is
// left to ArgbBlendDividing.
[[gnu::always_inline]] inline std::uint32_t ArgbBlend(std::uint32_t weight, std::uint32_t source,
                                                      std::uint32_t destination) {
  if ((destination >> 24) != 255 || weight == 0) return ArgbBlendDividing(weight, source, destination);
  const std::uint32_t kept = 256 - weight;
  const std::uint32_t termRB = (((destination & 0xFF00FF) * 255) >> 8) & 0xFF00FF;
  const std::uint32_t termG = (((destination & 0xFF00) * 255) >> 8) & 0xFF00;
  const std::uint32_t background = (((termRB * kept) >> 8) & 0xFF00FF) | (((termG * kept) >> 8) & 0xFF00);
  return 0xFF000000 | SaturatingAddBytes(source, background);
}

// The 0x888 blend: weighted source plus the destination weighted by 255 − a, alpha
// byte 0xFF. No channel sum exceeds 254, so the packed addition never carries.
constexpr std::uint32_t RgbBlend(std::uint32_t weighted, std::uint32_t weight, std::uint32_t destination) {
  const std::uint32_t kept = 255 - weight;
  const std::uint32_t background = ((((destination & 0xFF00FF) * kept) >> 8) & 0xFF00FF) |
                                   ((((destination & 0xFF00) * kept) >> 8) & 0xFF00);
  return (weighted + background) | 0xFF000000;
}

// 32-bit ARGB destinations: the alpha byte is stored and read.
struct Argb8888Pixels {
  using Pixel = std::uint32_t;
  static constexpr Pixel Store(std::uint32_t color) { return DirectStore(color); }
  static constexpr Pixel StoreChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return DirectStoreChannels(red, green, blue);
  }
  [[gnu::always_inline]] static Pixel Blend(std::uint32_t weighted, std::uint32_t weight, Pixel destination) {
    return ArgbBlend(weight, weighted, destination);
  }
  // The weighted colour's alpha byte is 0: the destination keeps its alpha.
  static Pixel Add(std::uint32_t weighted, Pixel destination) { return SaturatingAddBytes(destination, weighted); }
  // The untextured source terms keep fraction bits: all 16 of red, 8 of green.
  [[gnu::always_inline]] static Pixel BlendChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                                    std::uint32_t weight, Pixel destination) {
    const std::uint32_t source = (((red * weight) >> 8) & 0xFF0000) | ((((green >> 8) * weight) >> 8) & 0xFF00) |
                                 ((((blue >> 16) * weight) >> 8) & 0xFF);
    return ArgbBlend(weight, source, destination);
  }
};

// 32-bit RGB destinations: the alpha byte is never read and written as 0xFF.
struct Rgb888Pixels {
  using Pixel = std::uint32_t;
  static constexpr Pixel Store(std::uint32_t color) { return DirectStore(color); }
  static constexpr Pixel StoreChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return DirectStoreChannels(red, green, blue);
  }
  static constexpr Pixel Blend(std::uint32_t weighted, std::uint32_t weight, Pixel destination) {
    return RgbBlend(weighted, weight, destination);
  }
  static Pixel Add(std::uint32_t weighted, Pixel destination) {
    return SaturatingAddBytes(destination, weighted) | 0xFF000000;
  }
  static constexpr Pixel BlendChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                       std::uint32_t weight, Pixel destination) {
    return RgbBlend(WeighChannels(red, green, blue, weight), weight, destination);
  }
};

// A 16-bit pixel layout: blue in bits 4-0, green and red above it, each channel
// keeping its top bits. From a colour word, or from 8.16 channels.
template <std::uint32_t RedMask, std::uint32_t GreenMask, int RedShift, int GreenShift>
struct Rgb16Layout {
  static constexpr std::uint32_t kRedBlue = RedMask | 0x001F;
  static constexpr std::uint32_t kGreen = GreenMask;
  static constexpr std::uint16_t Pack(std::uint32_t color) {
    return static_cast<std::uint16_t>(((color >> RedShift) & RedMask) | ((color >> GreenShift) & GreenMask) |
                                      ((color >> 3) & 0x001F));
  }
  static constexpr std::uint16_t PackChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return static_cast<std::uint16_t>(((red >> RedShift) & RedMask) | ((green >> (GreenShift + 8)) & GreenMask) |
                                      ((blue >> 19) & 0x001F));
  }
  // A colour word whose channels keep the pixel's bits at their top, 0 below.
  static constexpr std::uint32_t Unpack(std::uint16_t pixel) {
    return ((pixel & RedMask) << RedShift) | ((pixel & GreenMask) << GreenShift) | ((pixel & 0x001Fu) << 3);
  }
};

// 5-6-5: red bits 15-11, green 10-5, blue 4-0.
using Rgb565Layout = Rgb16Layout<0xF800, 0x07E0, 8, 5>;
// 5-5-5: red bits 14-10, green 9-5, blue 4-0; bit 15 written as 0.
using Rgb555Layout = Rgb16Layout<0x7C00, 0x03E0, 9, 6>;

// 16-bit destinations. A pixel is never widened to 8-bit channels: the blend
// scales the destination's packed fields in place by (255 − a) >> 3 out of 32 and
// adds the packed weighted source; no field sum overflows its field.
template <class Layout>
struct Rgb16Pixels {
  using Pixel = std::uint16_t;
  static constexpr Pixel Store(std::uint32_t color) { return Layout::Pack(color); }
  static constexpr Pixel StoreChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return Layout::PackChannels(red, green, blue);
  }
  static constexpr Pixel Blend(std::uint32_t weighted, std::uint32_t weight, Pixel destination) {
    const std::uint32_t kept = (255 - weight) >> 3;
    const std::uint32_t background = ((((destination & Layout::kRedBlue) * kept) >> 5) & Layout::kRedBlue) |
                                     ((((destination & Layout::kGreen) * kept) >> 5) & Layout::kGreen);
    return static_cast<Pixel>(Layout::Pack(weighted) + background);
  }
  static constexpr Pixel BlendChannels(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                       std::uint32_t weight, Pixel destination) {
    return Blend(WeighChannels(red, green, blue, weight), weight, destination);
  }
  static Pixel Add(std::uint32_t weighted, Pixel destination) {
    return Layout::Pack(SaturatingAddBytes(Layout::Unpack(destination), weighted));
  }
};

using Rgb565Pixels = Rgb16Pixels<Rgb565Layout>;
using Rgb555Pixels = Rgb16Pixels<Rgb555Layout>;

}  // namespace Kite
