#include "engine/TintedRows.hpp"

#include <emmintrin.h>

#include <algorithm>

namespace Kite {

namespace {

// SSE2: four pixels a register, two of them widened to 16-bit lanes (blue,
// green, red, alpha) for the products. Every intermediate below fits its lane:
// the formulas were worked out channel by channel from the packed two-channel
// products of the per-pixel code, which never carry from one channel into the
// next for byte-sized colours.
__m128i Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

__m128i AlphaLanes(__m128i wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }

// x ÷ 255 for 0 <= x <= 65025.
__m128i DivideBy255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The per-pixel lanes of a colour: blue, green, red, then the fourth value.
__m128i LoadLanes(const std::uint16_t* lanes) { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes)); }

__m128i ColourLanes(int blue, int green, int red, int fourth) {
  return _mm_set_epi16(static_cast<short>(fourth), static_cast<short>(red), static_cast<short>(green),
                       static_cast<short>(blue), static_cast<short>(fourth), static_cast<short>(red),
                       static_cast<short>(green), static_cast<short>(blue));
}

const __m128i kBlueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
const __m128i kAlphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));

__m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// (x × c) >> 8 and (x × c) >> 16 for x × c below 2^24.
struct Product {
  Product(__m128i x, __m128i c) : high(_mm_mulhi_epu16(x, c)) {
    shifted8 = _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(_mm_mullo_epi16(x, c), 8));
  }
  __m128i high, shifted8;
};

bool ByteChannels(const Color& c) {
  auto byte = [](int v) { return v >= 0 && v <= 255; };
  return byte(c.red) && byte(c.green) && byte(c.blue) && byte(c.alpha);
}

// The in-memory tinted blend over opaque pixels, channel by channel, with
// a = texel alpha × colour alpha ÷ 255 and w = 256 − a:
//   red, green: (d × w + S) >> 8;  blue: (d × w >> 8) + S
// where S is (t × a × c) >> 8 for red and green and >> 16 for blue; for a
// grey colour c, red takes ((t × c) >> 8) × a, blue that >> 8, green as before.
__m128i OverOpaqueFinish(__m128i d, __m128i s, __m128i w) {
  const __m128i dw = _mm_mullo_epi16(d, w);
  return Select(kBlueLanes, _mm_add_epi16(_mm_srli_epi16(dw, 8), s), _mm_srli_epi16(_mm_add_epi16(dw, s), 8));
}

}  // namespace

// S and w of one texel alpha, for white texels (a glyph sheet's): blue,
// green, red, 0, then w four times, as one register.
struct alignas(16) WhiteTerms {
  std::uint16_t lanes[8];
};

namespace {

// The terms of every alpha for the colour; the last colour's are kept, as
// text draws glyph after glyph in one colour.
const WhiteTerms* WhiteTable(const Color& c) {
  thread_local Color made(-1, -1, -1, -1);
  thread_local WhiteTerms table[256];
  if (made == c) return table;
  const bool grey = c.red == c.green && c.green == c.blue;
  const auto red = static_cast<std::uint32_t>(c.red), green = static_cast<std::uint32_t>(c.green);
  const auto blue = static_cast<std::uint32_t>(c.blue);
  for (std::uint32_t texel = 0; texel < 256; ++texel) {
    const std::uint32_t a = texel * static_cast<std::uint32_t>(c.alpha) / 255, w = 256 - a;
    const std::uint32_t greyRed = (255 * red >> 8) * a;
    const std::uint32_t s[3] = {grey ? greyRed >> 8 : 255 * a * blue >> 16, 255 * a * green >> 8,
                                grey ? greyRed : 255 * a * red >> 8};
    table[texel] = WhiteTerms{{static_cast<std::uint16_t>(s[0]), static_cast<std::uint16_t>(s[1]),
                               static_cast<std::uint16_t>(s[2]), 0, static_cast<std::uint16_t>(w),
                               static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(w),
                               static_cast<std::uint16_t>(w)}};
  }
  made = c;
  return table;
}

class OverOpaqueTint {
 public:
  OverOpaqueTint(const Color& c, const std::uint16_t* colour, const std::uint16_t* alpha, const WhiteTerms* white)
      : grey_(c.red == c.green && c.green == c.blue), colour_(LoadLanes(colour)), alpha_(LoadLanes(alpha)),
        white_(white) {}

  __m128i Half(__m128i d, __m128i t) const {
    const __m128i a = DivideBy255(_mm_mullo_epi16(AlphaLanes(t), alpha_));
    const Product scaled(_mm_mullo_epi16(t, a), colour_);
    __m128i s;
    if (grey_) {
      const __m128i red = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(t, colour_), 8), a);
      const __m128i greenLanes = _mm_set_epi16(0, 0, -1, 0, 0, 0, -1, 0);
      s = Select(kBlueLanes, _mm_srli_epi16(red, 8), Select(greenLanes, scaled.shifted8, red));
    } else {
      s = Select(kBlueLanes, scaled.high, scaled.shifted8);
    }
    return OverOpaqueFinish(d, s, _mm_sub_epi16(_mm_set1_epi16(256), a));
  }

  // Two white texels of alphas a0 and a1 over two widened pixels.
  __m128i WhiteHalf(__m128i d, std::uint32_t a0, std::uint32_t a1) const {
    const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(white_[a0].lanes));
    const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i*>(white_[a1].lanes));
    return OverOpaqueFinish(d, _mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
  }

 private:
  bool grey_;
  __m128i colour_, alpha_;
  const WhiteTerms* white_;
};

// What a group did: stopped before changing anything, left its pixels, or
// changed them.
enum class Step { stop, kept, changed };

// The first n (1 to 3) words at p, the rest pad, built in the register.
__m128i Partial(const std::uint32_t* p, std::size_t n, std::uint32_t pad) {
  const auto word = [&](std::size_t k) { return static_cast<int>(k < n ? p[k] : pad); };
  return _mm_set_epi32(static_cast<int>(pad), word(2), word(1), word(0));
}

void StorePartial(std::uint32_t* p, std::size_t n, __m128i v) {
  for (std::size_t k = 0; k < n; ++k, v = _mm_srli_si128(v, 4)) p[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
}

// A texel that changes nothing, white as a glyph sheet's texels are.
constexpr std::uint32_t kClearTexel = 0x00FFFFFF;

// Runs group(pixels' address, texels, new pixels) over each whole group of
// four, then over the last few pixels. In a row of four or more these are
// the last four, the texels of those already done cleared so that their
// pixels stay; in a shorter row they are copied into a group of their own
// with clear texels over `pad` pixels after them. Answers how many pixels
// were done before a group stopped.
template <class Group>
[[gnu::always_inline]] inline std::size_t InGroups(std::uint32_t* d, const std::uint32_t* s, std::size_t count, std::uint32_t pad, Group group) {
  std::size_t i = 0;
  __m128i pixels;
  for (; i + 4 <= count; i += 4) {
    const Step step = group(d + i, Load(s + i), pixels);
    if (step == Step::stop) return i;
    if (step == Step::changed) Store(d + i, pixels);
  }
  const std::size_t rest = count - i;
  if (rest == 0) return count;
  if (i > 0) {
    static const std::uint32_t kLastLanes[3][4] = {{0, 0, 0, ~0u}, {0, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}};
    const __m128i keep = Load(kLastLanes[rest - 1]);
    const std::size_t at = count - 4;
    const __m128i texels = Select(keep, Load(s + at), _mm_set1_epi32(static_cast<int>(kClearTexel)));
    const Step step = group(d + at, texels, pixels);
    if (step == Step::stop) return i;
    if (step == Step::changed) Store(d + at, pixels);
    return count;
  }
  alignas(16) std::uint32_t last[4];
  Store(last, Partial(d, rest, pad));
  const Step step = group(last, Partial(s, rest, kClearTexel), pixels);
  if (step == Step::stop) return 0;
  if (step == Step::changed) StorePartial(d, rest, pixels);
  return count;
}

// The surface's tinted stores over 8-8-8 pixels, channel by channel, with
// f the colour premultiplied by its alpha and a = entry alpha × colour alpha ÷ 255:
// scaled (v × f) >> 8, blended (d × (256 − a) + v × f) >> 8.
class SurfaceTint {
 public:
  SurfaceTint(const Color& c, const std::uint16_t* factors, const std::uint16_t* alpha)
      : factors_(LoadLanes(factors)), alpha_(LoadLanes(alpha)), opaqueColour_(c.alpha == 255) {}

  // The scaled and blended results of four entries over four pixels.
  void Group(__m128i d, __m128i v, __m128i& scaled, __m128i& blended) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i s[2], b[2];
    const __m128i dHalves[2] = {_mm_unpacklo_epi8(d, zero), _mm_unpackhi_epi8(d, zero)};
    const __m128i vHalves[2] = {_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
    for (int h = 0; h < 2; ++h) {
      // An opaque colour leaves the entry's alpha as it is.
      const __m128i a = opaqueColour_ ? AlphaLanes(vHalves[h]) : DivideBy255(_mm_mullo_epi16(AlphaLanes(vHalves[h]), alpha_));
      const __m128i vf = _mm_mullo_epi16(vHalves[h], factors_);
      s[h] = _mm_srli_epi16(vf, 8);
      b[h] = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dHalves[h], _mm_sub_epi16(_mm_set1_epi16(256), a)), vf), 8);
    }
    scaled = _mm_packus_epi16(s[0], s[1]);
    blended = _mm_packus_epi16(b[0], b[1]);
  }

  bool OpaqueColour() const { return opaqueColour_; }

 private:
  __m128i factors_, alpha_;
  bool opaqueColour_;
};

}  // namespace

TintedRows::TintedRows(const Color& color)
    : color_(color), bytes_(ByteChannels(color)),
      white_(bytes_ && color != Color::White ? WhiteTable(color) : nullptr) {
  const Color& c = color;
  const auto keep = [](Lanes& lanes, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(lanes.lane), v); };
  keep(colour_, ColourLanes(c.blue, c.green, c.red, 0));
  keep(factors_, ColourLanes(c.blue * c.alpha / 255, c.green * c.alpha / 255, c.red * c.alpha / 255, 0));
  keep(alpha_, _mm_set1_epi16(static_cast<short>(c.alpha)));
}

std::size_t TintedRows::OverOpaque(std::uint32_t* d, const std::uint32_t* s, std::size_t count) const {
  std::size_t done = 0;
  OverOpaqueRows(d, 0, s, 0, count, 1, &done);
  return done;
}

void TintedRows::OverOpaqueRows(std::uint32_t* d, std::size_t dPitch, const std::uint32_t* s, std::size_t sPitch,
                                std::size_t count, std::size_t rows, std::size_t* done) const {
  if (!bytes_) {
    std::fill_n(done, rows, std::size_t{0});
    return;
  }
  const OverOpaqueTint tint(color_, colour_.lane, alpha_.lane, white_);
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
  const auto group = [&](const std::uint32_t* pixelsAt, __m128i texels, __m128i& pixels) {
    // Texels of alpha 0 leave their pixels, whatever these are, unread.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, kAlphaBits), zero)) == 0xFFFF) return Step::kept;
    pixels = Load(pixelsAt);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, kAlphaBits), kAlphaBits)) != 0xFFFF) return Step::stop;
    const __m128i low = _mm_unpacklo_epi8(pixels, zero), high = _mm_unpackhi_epi8(pixels, zero);
    __m128i blended[2];
    if (white_ != nullptr && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(texels, kAlphaBits), ones)) == 0xFFFF) {
      alignas(16) std::uint32_t alphas[4];
      Store(alphas, _mm_srli_epi32(texels, 24));
      blended[0] = tint.WhiteHalf(low, alphas[0], alphas[1]);
      blended[1] = tint.WhiteHalf(high, alphas[2], alphas[3]);
    } else {
      blended[0] = tint.Half(low, _mm_unpacklo_epi8(texels, zero));
      blended[1] = tint.Half(high, _mm_unpackhi_epi8(texels, zero));
    }
    pixels = _mm_or_si128(_mm_packus_epi16(blended[0], blended[1]), kAlphaBits);
    return Step::changed;
  };
  for (std::size_t r = 0; r < rows; ++r, d += dPitch, s += sPitch) done[r] = InGroups(d, s, count, 0xFF000000u, group);
}

std::size_t TintedRows::OntoSurface(std::uint32_t* d, const std::uint32_t* v, std::size_t count) const {
  return OntoSurfaceRows(d, 0, v, 0, count, 1) ? count : 0;
}

bool TintedRows::OntoSurfaceRows(std::uint32_t* d, std::ptrdiff_t dPitch, const std::uint32_t* v,
                                 std::ptrdiff_t vPitch, std::size_t count, std::size_t rows) const {
  if (!bytes_) return false;
  const SurfaceTint tint(color_, factors_.lane, alpha_.lane);
  const __m128i zero = _mm_setzero_si128(), colourBits = _mm_set1_epi32(0x00FFFFFF);
  const __m128i opaqueColour = tint.OpaqueColour() ? _mm_set1_epi32(-1) : zero;
  const auto group = [&](const std::uint32_t* pixelsAt, __m128i entries, __m128i& pixels) {
    const __m128i alpha = _mm_and_si128(entries, kAlphaBits);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) return Step::kept;
    pixels = Load(pixelsAt);
    __m128i scaled, blended;
    tint.Group(pixels, entries, scaled, blended);
    const __m128i full = _mm_and_si128(_mm_cmpeq_epi32(alpha, kAlphaBits), opaqueColour);
    const __m128i stored = _mm_and_si128(Select(full, scaled, blended), colourBits);
    pixels = Select(clear, pixels, stored);
    return Step::changed;
  };
  for (std::size_t r = 0; r < rows; ++r, d += dPitch, v += vPitch) InGroups(d, v, count, 0, group);
  return true;
}

}  // namespace Kite
