#include "engine/SurfaceRows.hpp"

#include <immintrin.h>

#include <cstring>

#include "platform/processor.hpp"

namespace Kite {

namespace {

// SSE2, the floor of x86-64: four entries a register, eight 16-bit pixels.
__m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

const __m128i kAlphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));

// The low halves of eight entries, in order (sign-extended so that the
// saturating pack keeps them as they are).
__m128i LowHalves(__m128i first, __m128i second) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(first, 16), 16),
                         _mm_srai_epi32(_mm_slli_epi32(second, 16), 16));
}

__m128i AlphaHalves(__m128i first, __m128i second) {
  return _mm_packs_epi32(_mm_srli_epi32(first, 24), _mm_srli_epi32(second, 24));
}

// Each 16-bit lane of a widened pair of entries, its entry's alpha.
__m128i AlphaLanes(__m128i wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }

// (channel × (256 − a)) >> 8 for the two pixels of a widened pair.
__m128i KeptHalf(__m128i pixels, __m128i entries) {
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), AlphaLanes(entries));
  return _mm_srli_epi16(_mm_mullo_epi16(pixels, keep), 8);
}

// The channel at shift with the given mask, scaled by k / 32, in its place.
__m128i KeptChannel(__m128i pixels, int shift, __m128i mask, __m128i k) {
  const __m128i channel = _mm_and_si128(_mm_srl_epi16(pixels, _mm_cvtsi32_si128(shift)), mask);
  return _mm_sll_epi16(_mm_srli_epi16(_mm_mullo_epi16(channel, k), 5), _mm_cvtsi32_si128(shift));
}

}  // namespace

// In the 8-8-8 layout each channel is (c × (a + 1)) >> 8, which fits a 16-bit lane.
void ToDisplayFormat(std::uint32_t* d, const std::uint32_t* s, std::size_t count, const NativeDisplay& layout) {
  std::size_t i = 0;
  if (layout.mRedMask == 0xFF0000 && layout.mGreenMask == 0xFF00 && layout.mBlueMask == 0xFF) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), channels = _mm_set1_epi32(0x00FFFFFF);
    auto half = [&](__m128i wide) {
      return _mm_srli_epi16(_mm_mullo_epi16(wide, _mm_add_epi16(AlphaLanes(wide), one)), 8);
    };
    for (; i + 4 <= count; i += 4) {
      const __m128i pixels = Load(s + i);
      const __m128i scaled = _mm_packus_epi16(half(_mm_unpacklo_epi8(pixels, zero)), half(_mm_unpackhi_epi8(pixels, zero)));
      Store(d + i, _mm_or_si128(_mm_and_si128(scaled, channels), _mm_andnot_si128(channels, pixels)));
    }
  }
  for (; i < count; ++i) d[i] = ToDisplayFormat(s[i], layout);
}

void CopyEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  // An empty row may come without storage, and memcpy takes no null pointer.
  if (count != 0) std::memcpy(d, s, count * sizeof(std::uint32_t));
}

void CopyEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store(d + i, LowHalves(Load(s + i), Load(s + i + 4)));
  for (; i < count; ++i) d[i] = static_cast<std::uint16_t>(s[i]);
}

namespace {

bool Opaque(__m128i entries) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(entries, kAlphaBits), kAlphaBits)) == 0xFFFF;
}

// The tail of a row whose groups were all opaque: copied too when it is opaque as well.
template <class Pixel>
std::size_t CopyOpaqueTail(Pixel* d, const std::uint32_t* s, std::size_t done, std::size_t count) {
  for (std::size_t i = done; i < count; ++i)
    if (s[i] >> 24 != 255) return done;
  for (std::size_t i = done; i < count; ++i) d[i] = static_cast<Pixel>(s[i]);
  return count;
}

}  // namespace

std::size_t CopyOpaqueEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i entries = Load(s + i);
    if (!Opaque(entries)) return i;
    Store(d + i, entries);
  }
  return CopyOpaqueTail(d, s, i, count);
}

std::size_t CopyOpaqueEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i first = Load(s + i), second = Load(s + i + 4);
    if (!Opaque(_mm_and_si128(first, second))) return i;
    Store(d + i, LowHalves(first, second));
  }
  return CopyOpaqueTail(d, s, i, count);
}

void CopyVisibleEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i entries = Load(s + i);
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(entries, kAlphaBits), _mm_setzero_si128());
    Store(d + i, _mm_or_si128(_mm_and_si128(clear, Load(d + i)), _mm_andnot_si128(clear, entries)));
  }
  for (; i < count; ++i)
    if (s[i] >> 24 != 0) d[i] = s[i];
}

void CopyVisibleEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i first = Load(s + i), second = Load(s + i + 4);
    const __m128i clear = _mm_cmpeq_epi16(AlphaHalves(first, second), _mm_setzero_si128());
    Store(d + i, _mm_or_si128(_mm_and_si128(clear, Load(d + i)), _mm_andnot_si128(clear, LowHalves(first, second))));
  }
  for (; i < count; ++i)
    if (s[i] >> 24 != 0) d[i] = static_cast<std::uint16_t>(s[i]);
}

namespace {

// The kept channels are packed back to bytes (each at most 255) and the
// entries added as whole words, so that carries and the top byte come out as
// the per-pixel sum gives them.
__m128i BlendGroup(__m128i pixels, __m128i entries) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kept = _mm_packus_epi16(KeptHalf(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(entries, zero)),
                                        KeptHalf(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(entries, zero)));
  return _mm_add_epi32(_mm_and_si128(kept, _mm_set1_epi32(0x00FFFFFF)), entries);
}

// Per channel (c × k) >> 5 with k = (256 − a) >> 3, then the entry's low half
// added with 16-bit wrap-around, as the spread form's single multiply gives it.
__m128i BlendGroup(__m128i pixels, __m128i first, __m128i second, bool is565) {
  const int redShift = is565 ? 11 : 10;
  const __m128i five = _mm_set1_epi16(31), green = _mm_set1_epi16(is565 ? 63 : 31);
  const __m128i k = _mm_srli_epi16(_mm_sub_epi16(_mm_set1_epi16(256), AlphaHalves(first, second)), 3);
  const __m128i kept = _mm_or_si128(
      _mm_or_si128(KeptChannel(pixels, redShift, five, k), KeptChannel(pixels, 5, green, k)),
      KeptChannel(pixels, 0, five, k));
  return _mm_add_epi16(kept, LowHalves(first, second));
}

}  // namespace

void BlendEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) Store(d + i, BlendGroup(Load(d + i), Load(s + i)));
  for (; i < count; ++i) d[i] = BlendEntry32(d[i], s[i]);
}

void BlendEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count, std::uint32_t spread) {
  const bool is565 = spread == kSpread565;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store(d + i, BlendGroup(Load(d + i), Load(s + i), Load(s + i + 4), is565));
  for (; i < count; ++i) d[i] = static_cast<std::uint16_t>(BlendEntrySpread(d[i], s[i], spread));
}

namespace {

// KeptHalf of four widened pixels a register.
[[gnu::target("avx2")]] __m256i KeptHalfAvx2(__m256i pixels, __m256i entries) {
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(entries, 0xFF), 0xFF);
  return _mm256_srli_epi16(_mm256_mullo_epi16(pixels, _mm256_sub_epi16(_mm256_set1_epi16(256), alpha)), 8);
}

// Eight entries a register: a group of transparent entries is left, one of
// opaque entries stored as it is (what the blend gives it), any other
// blended as BlendGroup blends four; how many entries it took.
[[gnu::target("avx2")]] std::size_t BlendVisibleGroupsAvx2(std::uint32_t* d, const std::uint32_t* s,
                                                           std::size_t count) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i entries = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i alpha = _mm256_and_si256(entries, alphaBits);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    auto* target = reinterpret_cast<__m256i*>(d + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
      _mm256_storeu_si256(target, entries);
      continue;
    }
    const __m256i pixels = _mm256_loadu_si256(target);
    const __m256i kept =
        _mm256_packus_epi16(KeptHalfAvx2(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpacklo_epi8(entries, zero)),
                            KeptHalfAvx2(_mm256_unpackhi_epi8(pixels, zero), _mm256_unpackhi_epi8(entries, zero)));
    const __m256i blended = _mm256_add_epi32(_mm256_and_si256(kept, _mm256_set1_epi32(0x00FFFFFF)), entries);
    _mm256_storeu_si256(target, _mm256_blendv_epi8(blended, pixels, clear));
  }
  return i;
}

}  // namespace

void BlendVisibleEntries(std::uint32_t* d, const std::uint32_t* s, std::size_t count) {
  static const bool avx2 = platform::widest_vectors() != platform::VectorWidth::sse2;
  std::size_t i = avx2 ? BlendVisibleGroupsAvx2(d, s, count) : 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i pixels = Load(d + i), entries = Load(s + i);
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(entries, kAlphaBits), _mm_setzero_si128());
    Store(d + i, _mm_or_si128(_mm_and_si128(clear, pixels), _mm_andnot_si128(clear, BlendGroup(pixels, entries))));
  }
  for (; i < count; ++i)
    if (s[i] >> 24 != 0) d[i] = BlendEntry32(d[i], s[i]);
}

void BlendVisibleEntries(std::uint16_t* d, const std::uint32_t* s, std::size_t count, std::uint32_t spread) {
  const bool is565 = spread == kSpread565;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i first = Load(s + i), second = Load(s + i + 4), pixels = Load(d + i);
    const __m128i clear = _mm_cmpeq_epi16(AlphaHalves(first, second), _mm_setzero_si128());
    Store(d + i, _mm_or_si128(_mm_and_si128(clear, pixels),
                              _mm_andnot_si128(clear, BlendGroup(pixels, first, second, is565))));
  }
  for (; i < count; ++i)
    if (s[i] >> 24 != 0) d[i] = static_cast<std::uint16_t>(BlendEntrySpread(d[i], s[i], spread));
}

}  // namespace Kite
