#include "engine/PixelRows.hpp"

#include "engine/SoftwareBlend.hpp"

#include <emmintrin.h>

#include <algorithm>

namespace Kite {

namespace {

// SSE2, the floor of x86-64: four pixels a register, 16-bit lanes for products.
__m128i Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Each 16-bit lane of a widened pair of pixels, its pixel's alpha.
__m128i AlphaLanes(__m128i wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }

// (channel × weight) >> 8 in 16-bit lanes, for the two halves of four pixels.
__m128i WeightedHalf(__m128i wide, __m128i weight) { return _mm_srli_epi16(_mm_mullo_epi16(wide, weight), 8); }

const __m128i kColourBytes = _mm_set1_epi32(0x00FFFFFF);

// Red and green are rounded once, (d × (256 − a) + s × a) >> 8, which fits a
// 16-bit lane; blue is rounded per product.
__m128i OverOpaqueHalf(__m128i pixels, __m128i texels) {
  const __m128i alpha = AlphaLanes(texels), keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
  const __m128i destination = _mm_mullo_epi16(pixels, keep), source = _mm_mullo_epi16(texels, alpha);
  const __m128i once = _mm_srli_epi16(_mm_add_epi16(destination, source), 8);
  const __m128i apart = _mm_add_epi16(_mm_srli_epi16(destination, 8), _mm_srli_epi16(source, 8));
  const __m128i blue = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  return _mm_or_si128(_mm_andnot_si128(blue, once), _mm_and_si128(blue, apart));
}

// Four texels over four opaque pixels, each lane by its own class.
__m128i OverOpaqueGroup(__m128i pixels, __m128i texels) {
  const __m128i zero = _mm_setzero_si128(), alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i blended = _mm_or_si128(
      _mm_packus_epi16(OverOpaqueHalf(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(texels, zero)),
                       OverOpaqueHalf(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(texels, zero))),
      alphaBits);
  const __m128i alpha = _mm_and_si128(texels, alphaBits);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits), clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, texels), _mm_and_si128(clear, pixels));
  return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(opaque, clear), blended));
}

std::uint32_t OverOpaqueByClass(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  return a == 255 ? s : a == 0 ? d : BlendOverOpaque(d, s);
}

// The addends of four texels: each colour channel weighted by its texel's alpha.
__m128i AlphaWeightedGroup(__m128i texels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(texels, zero), high = _mm_unpackhi_epi8(texels, zero);
  return _mm_and_si128(_mm_packus_epi16(WeightedHalf(low, AlphaLanes(low)), WeightedHalf(high, AlphaLanes(high))),
                       kColourBytes);
}

}  // namespace

void FillPixels(std::uint32_t* d, std::size_t count, std::uint32_t value) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    Store(d + i, v);
    Store(d + i + 4, v);
    Store(d + i + 8, v);
    Store(d + i + 12, v);
  }
  for (; i < count; ++i) d[i] = value;
}

void CopyPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) Store(d + i, Load(s + i));
  for (; i < count; ++i) d[i] = s[i];
}

// Translucent texels go four at a time whatever the classes of the next ones,
// then the run table picks up again at the texel reached.
void BlendRunsOverOpaque(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* runs, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    const std::uint32_t a = s[i] >> 24;
    if (a == 255 || a == 0) {
      const std::size_t run = std::min<std::size_t>(std::max<std::uint8_t>(runs[i], 1), count - i);
      if (a == 255) CopyPixels(d + i, s + i, run);
      i += run;
    } else if (i + 4 <= count) {
      Store(d + i, OverOpaqueGroup(Load(d + i), Load(s + i)));
      i += 4;
    } else {
      for (; i < count; ++i) d[i] = OverOpaqueByClass(d[i], s[i]);
    }
  }
}

// Four opaque pixels at a time, where every pixel takes the same weights; a
// group holding any other pixel goes pixel by pixel.
void BlendColourPixels(std::uint32_t* d, std::size_t count, std::uint32_t colour) {
  const std::uint32_t alpha = colour >> 24;
  const OverWeights opaque = SourceOverWeights(255, alpha);
  const __m128i zero = _mm_setzero_si128(), alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i source = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero),
                                         _mm_set1_epi16(static_cast<short>(opaque.source)));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(opaque.dest));
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i pixels = Load(d + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphaBits), alphaBits)) != 0xFFFF) {
      for (std::size_t k = i; k < i + 4; ++k) d[k] = BlendExact(d[k], colour, alpha);
      continue;
    }
    const __m128i low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keep), source), 8);
    const __m128i high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keep), source), 8);
    Store(d + i, _mm_or_si128(_mm_packus_epi16(low, high), alphaBits));
  }
  for (; i < count; ++i) d[i] = BlendExact(d[i], colour, alpha);
}

// Eight pixels a round; eight transparent texels add nothing and are skipped.
void AddAlphaWeightedPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i first = Load(s + i), second = Load(s + i + 4);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(first, second), alphaBits),
                                          _mm_setzero_si128())) == 0xFFFF)
      continue;
    Store(d + i, _mm_adds_epu8(Load(d + i), AlphaWeightedGroup(first)));
    Store(d + i + 4, _mm_adds_epu8(Load(d + i + 4), AlphaWeightedGroup(second)));
  }
  for (; i < count; ++i) d[i] = AddSaturatedRGB(d[i], AlphaWeighted(s[i]));
}

void AddPixels(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) Store(d + i, _mm_adds_epu8(Load(d + i), _mm_and_si128(Load(s + i), kColourBytes)));
  for (; i < count; ++i) d[i] = AddSaturatedRGB(d[i], s[i] & 0xFFFFFF);
}

}  // namespace Kite
