#include "platform/direct3d_spans.hpp"

#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/processor.hpp"

// The block helpers pass whole vectors, each always inlined into a routine built for its width; nothing
// of this file that passes a vector is seen outside it, so no call crosses the calling conventions the
// warning is about.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace platform {

int D3DAddress(long i, int size, std::uint32_t mode, bool& border) {
  switch (mode) {
    case D3DTADDRESS_CLAMP: return static_cast<int>(std::clamp<long>(i, 0, size - 1));
    case D3DTADDRESS_MIRROR: {
      const long period = 2L * size;
      long m = ((i % period) + period) % period;
      return static_cast<int>(m < size ? m : period - 1 - m);
    }
    case D3DTADDRESS_BORDER:
      if (i < 0 || i >= size) border = true;
      return static_cast<int>(std::clamp<long>(i, 0, size - 1));
    default:
      if ((size & (size - 1)) == 0) return static_cast<int>(i & (size - 1));  // textures are mostly powers of two
      return static_cast<int>(((i % size) + size) % size);
  }
}

bool D3DPasses(std::uint32_t function, int value, int reference) {
  switch (function) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return value < reference;
    case D3DCMP_EQUAL: return value == reference;
    case D3DCMP_LESSEQUAL: return value <= reference;
    case D3DCMP_GREATER: return value > reference;
    case D3DCMP_NOTEQUAL: return value != reference;
    case D3DCMP_GREATEREQUAL: return value >= reference;
    default: return true;
  }
}

namespace {

D3DChannels Factor(std::uint32_t blend, const D3DChannels& source, const D3DChannels& dest) {
  switch (blend) {
    case D3DBLEND_ZERO: return D3DChannels{};
    case D3DBLEND_ONE: return D3DChannels{255, 255, 255, 255};
    case D3DBLEND_SRCCOLOR: return source;
    case D3DBLEND_INVSRCCOLOR: return D3DChannels{255 - source.a, 255 - source.r, 255 - source.g, 255 - source.b};
    case D3DBLEND_SRCALPHA: return D3DChannels{source.a, source.a, source.a, source.a};
    case D3DBLEND_INVSRCALPHA: {
      const int f = 255 - source.a;
      return D3DChannels{f, f, f, f};
    }
    case D3DBLEND_DESTALPHA: return D3DChannels{dest.a, dest.a, dest.a, dest.a};
    case D3DBLEND_INVDESTALPHA: {
      const int f = 255 - dest.a;
      return D3DChannels{f, f, f, f};
    }
    case D3DBLEND_DESTCOLOR: return dest;
    case D3DBLEND_INVDESTCOLOR: return D3DChannels{255 - dest.a, 255 - dest.r, 255 - dest.g, 255 - dest.b};
    case D3DBLEND_SRCALPHASAT: {
      const int f = std::min(source.a, 255 - dest.a);
      return D3DChannels{255, f, f, f};
    }
    default: return D3DChannels{255, 255, 255, 255};
  }
}

}  // namespace

D3DChannels D3DBlend(const D3DChannels& source, const D3DChannels& dest, std::uint32_t sourceBlend,
                     std::uint32_t destBlend) {
  const D3DChannels fs = Factor(sourceBlend, source, dest);
  const D3DChannels fd = Factor(destBlend, source, dest);
  auto channel = [](int s, int f, int d, int g) { return std::min(255, (s * f + d * g + 127) / 255); };
  return D3DChannels{channel(source.a, fs.a, dest.a, fd.a), channel(source.r, fs.r, dest.r, fd.r),
                     channel(source.g, fs.g, dest.g, fd.g), channel(source.b, fs.b, dest.b, fd.b)};
}

// ---------------------------------------------------------------------------
// Span routines: the combination of stage 0, the alpha test and the blend.

namespace {

template <D3DSpanSource Source>
inline std::uint32_t Pick(std::uint32_t texel, std::uint32_t diffuse) {
  if constexpr (Source == D3DSpanSource::texture) return texel;
  if constexpr (Source == D3DSpanSource::diffuse) return diffuse;
  return static_cast<std::uint32_t>(D3DProduct(static_cast<int>(texel), static_cast<int>(diffuse)));
}

inline std::uint32_t Channel(std::uint32_t word, int shift) { return word >> shift & 0xFF; }

// The blended channel of source s over destination d; every sum stays below 2^17.
template <D3DSpanBlend Blend>
inline std::uint32_t BlendChannel(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
  if constexpr (Blend == D3DSpanBlend::alpha) return (s * alpha + d * (255 - alpha) + 127) / 255;
  if constexpr (Blend == D3DSpanBlend::additive) return std::min<std::uint32_t>(255, (s * alpha + d * 255 + 127) / 255);
  if constexpr (Blend == D3DSpanBlend::multiply) return (d * s + 127) / 255;
  return s;
}

// (s·a + d·(255 − a) + 127) / 255 for the four channels, two at a time in
// 16-bit lanes: for x up to 255·255 + 127, x / 255 is (x + 1 + (x >> 8)) >> 8.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t dest, std::uint32_t alpha) {
  auto pair = [alpha](std::uint32_t s, std::uint32_t d) {
    const std::uint32_t x = s * alpha + d * (255 - alpha) + 0x007F007Fu;
    return (x + 0x00010001u + (x >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
  };
  return pair(source >> 8 & 0x00FF00FFu, dest >> 8 & 0x00FF00FFu) << 8 |
         pair(source & 0x00FF00FFu, dest & 0x00FF00FFu);
}

// One pixel of a span.
template <D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
inline void Pixel(const D3DSpanState& state, std::uint32_t t, std::uint32_t d, std::uint8_t keep, std::uint32_t& dest) {
  const std::uint32_t a = Pick<Alpha>(Channel(t, 24), Channel(d, 24));
  if ((keep & state.passes[a]) == 0) return;
  const std::uint32_t r = Pick<Color>(Channel(t, 16), Channel(d, 16));
  const std::uint32_t g = Pick<Color>(Channel(t, 8), Channel(d, 8));
  const std::uint32_t b = Pick<Color>(Channel(t, 0), Channel(d, 0));
  std::uint32_t out;
  if constexpr (Blend == D3DSpanBlend::none) {
    out = a << 24 | r << 16 | g << 8 | b;
  } else if constexpr (Blend == D3DSpanBlend::alpha) {
    // Opaque and clear sources, the most of a sprite's texels, blend to the source and the destination.
    const std::uint32_t under = dest | state.read_mask;
    if (a == 255)
      out = a << 24 | r << 16 | g << 8 | b;
    else if (a == 0)
      out = under;
    else
      out = Over(a << 24 | r << 16 | g << 8 | b, under, a);
  } else if constexpr (Blend == D3DSpanBlend::general) {
    const D3DChannels source{static_cast<int>(a), static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
    out = D3DPack(D3DBlend(source, D3DUnpack(dest | state.read_mask), state.source_blend, state.dest_blend));
  } else {
    const std::uint32_t under = dest | state.read_mask;
    out = BlendChannel<Blend>(a, Channel(under, 24), a) << 24 | BlendChannel<Blend>(r, Channel(under, 16), a) << 16 |
          BlendChannel<Blend>(g, Channel(under, 8), a) << 8 | BlendChannel<Blend>(b, Channel(under, 0), a);
  }
  dest = out | state.write_mask;
}

// Blocks of pixels as wide as the processor's vectors: their words, their
// bytes (a pixel's are its blue, green, red and alpha) and those bytes
// widened to 16 bits, where products of two channels fit.
template <int Pixels>
struct ColourBlock;
template <>
struct ColourBlock<4> {
  typedef std::uint32_t Words __attribute__((vector_size(16)));
  typedef std::uint8_t Bytes __attribute__((vector_size(16)));
  typedef std::uint16_t Channels __attribute__((vector_size(32)));
};
template <>
struct ColourBlock<8> {
  typedef std::uint32_t Words __attribute__((vector_size(32)));
  typedef std::uint8_t Bytes __attribute__((vector_size(32)));
  typedef std::uint16_t Channels __attribute__((vector_size(64)));
};
template <>
struct ColourBlock<16> {
  typedef std::uint32_t Words __attribute__((vector_size(64)));
  typedef std::uint8_t Bytes __attribute__((vector_size(64)));
  typedef std::uint16_t Channels __attribute__((vector_size(128)));
};

template <int Pixels>
using BlockWords = typename ColourBlock<Pixels>::Words;
template <int Pixels>
using BlockChannels = typename ColourBlock<Pixels>::Channels;

// Which lanes of four, eight or sixteen are set, a bit each.
inline int LanesSet(__m128i lanes) { return _mm_movemask_ps(_mm_castsi128_ps(lanes)); }
[[gnu::target("avx2")]] inline int LanesSet(const __m256i& lanes) {
  return _mm256_movemask_ps(_mm256_castsi256_ps(lanes));
}
[[gnu::target("avx512f")]] inline int LanesSet(const __m512i& lanes) {
  return _mm512_cmplt_epi32_mask(lanes, _mm512_setzero_si512());
}

template <class Words>
[[gnu::always_inline]] inline int LanesOf(const Words& lanes) {
  if constexpr (sizeof(Words) == 16) return LanesSet(reinterpret_cast<const __m128i&>(lanes));
  if constexpr (sizeof(Words) == 32) return LanesSet(reinterpret_cast<const __m256i&>(lanes));
  if constexpr (sizeof(Words) == 64) return LanesSet(reinterpret_cast<const __m512i&>(lanes));
}

template <class Vector>
[[gnu::always_inline]] inline Vector Load(const std::uint32_t* words) {
  Vector vector;
  std::memcpy(&vector, words, sizeof vector);
  return vector;
}

template <class Vector>
[[gnu::always_inline]] inline void Store(std::uint32_t* words, const Vector& vector) {
  std::memcpy(words, &vector, sizeof vector);
}

template <int Pixels>
[[gnu::always_inline]] inline BlockChannels<Pixels> ChannelsOf(const BlockWords<Pixels>& words) {
  return __builtin_convertvector((typename ColourBlock<Pixels>::Bytes)words, BlockChannels<Pixels>);
}

// Channels of at most 255 back to words.
template <int Pixels>
[[gnu::always_inline]] inline BlockWords<Pixels> WordsOf(const BlockChannels<Pixels>& channels) {
  return (BlockWords<Pixels>)__builtin_convertvector(channels, typename ColourBlock<Pixels>::Bytes);
}

// x / 255 in each lane, for x up to 255·255 + 127: (x + 1 + (x >> 8)) >> 8.
template <class Lanes>
[[gnu::always_inline]] inline Lanes DivideBy255(const Lanes& x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Each pixel's alpha in all four of its bytes, by a product that every width works lane by lane (the
// compiler turns shifts and ors of bytes into a shuffle that it then works a channel at a time).
template <class Words>
[[gnu::always_inline]] inline Words SpreadAlpha(const Words& words) {
  return (words >> 24) * 0x01010101u;
}

// The channels of a block as Pick takes them from its texels and diffuse colours; a product is rounded
// as D3DProduct rounds it.
template <D3DSpanSource Source, class Channels>
[[gnu::always_inline]] inline Channels PickBlock(const Channels& texels, const Channels& diffuse) {
  if constexpr (Source == D3DSpanSource::texture) return texels;
  if constexpr (Source == D3DSpanSource::diffuse) return diffuse;
  return DivideBy255(texels * diffuse + 127);
}

// The alpha, additive and multiplying blends of a block, by the arithmetic of
// Over and BlendChannel: a blend over is (s·a + d·(255 − a) + 127) / 255 per
// channel; an additive one is min(255, d + (s·a + 127) / 255), which is
// BlendChannel's quotient as d·255 divides by 255 exactly; a multiplying one
// (d·s + 127) / 255.
template <int Pixels, D3DSpanBlend Blend>
[[gnu::always_inline]] inline BlockWords<Pixels> BlendWords(const BlockWords<Pixels>& source,
                                                          const BlockWords<Pixels>& dest) {
  using Channels = BlockChannels<Pixels>;
  const Channels s = ChannelsOf<Pixels>(source), d = ChannelsOf<Pixels>(dest);
  if constexpr (Blend == D3DSpanBlend::multiply) return WordsOf<Pixels>(DivideBy255(s * d + 127));
  const Channels alpha = ChannelsOf<Pixels>(SpreadAlpha(source));
  if constexpr (Blend == D3DSpanBlend::alpha)
    return WordsOf<Pixels>(DivideBy255(s * alpha + d * (255 - alpha) + 127));
  const Channels sum = DivideBy255(s * alpha + 127) + d, full = Channels{} + 255;
  return WordsOf<Pixels>(sum > full ? full : sum);
}

// Which pixels of a block are kept and pass the alpha test, all bits of a lane each; `keep` null where
// all are kept.
template <int Pixels>
[[gnu::always_inline]] inline BlockWords<Pixels> WrittenLanes(const D3DSpanState& state,
                                                             const BlockWords<Pixels>& source,
                                                             const std::uint8_t* keep) {
  using Words = BlockWords<Pixels>;
  if (keep == nullptr && state.passes_above_clear) {
    if (state.passes[0] != 0) return ~Words{};
    return (Words)(source >> 24 != 0);
  }
  Words lanes;
  for (int k = 0; k < Pixels; ++k)
    lanes[k] = (keep == nullptr || keep[k] != 0) && state.passes[source[k] >> 24] != 0 ? ~0u : 0u;
  return lanes;
}

// The lanes of a block whose alphas are all `alpha`, a bit each.
template <class Words>
[[gnu::always_inline]] inline int AlphasAre(const Words& words, std::uint32_t alpha) {
  return LanesOf((Words)((words & 0xFF000000u) == alpha << 24));
}

// A block of pixels combined and blended as Pixel does it pixel by pixel.
template <int Pixels, D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
[[gnu::always_inline]] inline void BlendBlock(const D3DSpanState& state, const std::uint32_t* texels,
                                              const std::uint32_t* diffuse, const std::uint8_t* keep,
                                              std::uint32_t* dest) {
  using Words = BlockWords<Pixels>;
  using Channels = BlockChannels<Pixels>;
  constexpr int kAll = (1 << Pixels) - 1;
  // Without a texture stage 0 reads white.
  const Words t = texels != nullptr ? Load<Words>(texels) : ~Words{};
  // Clear texels give clear pixels: where the alpha test drops them all, the block is left as it is.
  if (Alpha != D3DSpanSource::diffuse && state.passes[0] == 0 && AlphasAre(t, 0) == kAll) return;
  Words s = t;
  if constexpr (Color != D3DSpanSource::texture || Alpha != D3DSpanSource::texture) {
    const Channels texelChannels = ChannelsOf<Pixels>(t), diffuseChannels = ChannelsOf<Pixels>(Load<Words>(diffuse));
    s = WordsOf<Pixels>(PickBlock<Color>(texelChannels, diffuseChannels));
    if constexpr (Color != Alpha)
      s = (s & 0x00FFFFFFu) | (WordsOf<Pixels>(PickBlock<Alpha>(texelChannels, diffuseChannels)) & 0xFF000000u);
  }
  const Words written = WrittenLanes<Pixels>(state, s, keep);
  const int writtenBits = LanesOf(written);
  if (writtenBits == 0) return;
  const Words before = Load<Words>(dest), under = before | state.read_mask;
  Words out;
  if (Blend == D3DSpanBlend::alpha && AlphasAre(s, 255) == kAll)
    out = s;  // an opaque source blends to itself
  else
    out = BlendWords<Pixels, Blend>(s, under);
  out |= state.write_mask;
  Store(dest, writtenBits == kAll ? out : (written ? out : before));
}

// Copies the blocks of opaque texels from the first on and tells how many
// texels it copied. A run that opens with such a block goes on four blocks at
// a time, one test for them all, as a background's rows are mostly one long
// run; a sprite's short runs stay on single blocks, tested no more often.
template <int Pixels>
[[gnu::always_inline]] inline int CopyOpaqueRun(const std::uint32_t* texels, std::uint32_t* dest, int n) {
  using Words = BlockWords<Pixels>;
  auto opaque = [](const Words& words) { return AlphasAre(words, 255) == (1 << Pixels) - 1; };
  int i = 0;
  if (n >= Pixels && opaque(Load<Words>(texels))) {
    for (; i + 4 * Pixels <= n; i += 4 * Pixels) {
      const Words a = Load<Words>(texels + i), b = Load<Words>(texels + i + Pixels),
                  c = Load<Words>(texels + i + 2 * Pixels), d = Load<Words>(texels + i + 3 * Pixels);
      if (!opaque(a & b & c & d)) break;
      Store(dest + i, a);
      Store(dest + i + Pixels, b);
      Store(dest + i + 2 * Pixels, c);
      Store(dest + i + 3 * Pixels, d);
    }
  }
  for (; i + Pixels <= n; i += Pixels) {
    const Words block = Load<Words>(texels + i);
    if (!opaque(block)) break;
    Store(dest + i, block);
  }
  return i;
}

enum class Group { opaque, clear, mixed };

template <int Pixels>
[[gnu::always_inline]] inline Group GroupOf(const std::uint32_t* texels) {
  using Words = BlockWords<Pixels>;
  constexpr int kAll = (1 << Pixels) - 1;
  const Words words = Load<Words>(texels);
  if (AlphasAre(words, 255) == kAll) return Group::opaque;
  if (AlphasAre(words, 0) == kAll) return Group::clear;
  return Group::mixed;
}

// A row a block of `Pixels` at a time, its last pixels in blocks of four and one by one.
template <int Pixels, D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
[[gnu::always_inline]] inline void SpanRow(const D3DSpanState& state, const std::uint32_t* texels,
                                           const std::uint32_t* diffuse, const D3DKeep& keep, std::uint32_t* dest,
                                           int n) {
  constexpr bool kTexelsAsTheyStand = Color == D3DSpanSource::texture && Alpha == D3DSpanSource::texture &&
                                      (Blend == D3DSpanBlend::alpha || Blend == D3DSpanBlend::none);
  int i = 0;
  if (kTexelsAsTheyStand && texels != nullptr && state.passes[255] != 0 && keep.all) {
    // Groups of opaque texels are copied as they stand (they already carry the alpha a target without
    // alpha is written with). Under a blend over, a group of clear ones leaves the destination as it
    // is, but for the alpha bits of a target without alpha where the alpha test lets a clear texel
    // through; a sprite's margins are mostly such groups. The rest are blended a block at a time.
    const std::uint32_t masks = state.read_mask | state.write_mask;
    const bool marks = state.passes[0] != 0 && masks != 0;
    while (i + Pixels <= n) {
      const Group group = GroupOf<Pixels>(texels + i);
      if (group == Group::opaque) {
        i += CopyOpaqueRun<Pixels>(texels + i, dest + i, n - i);
        continue;
      }
      if constexpr (Blend == D3DSpanBlend::alpha) {
        if (group == Group::clear) {
          if (marks)
            for (int k = 0; k < Pixels; ++k) dest[i + k] |= masks;
        } else {
          BlendBlock<Pixels, Color, Alpha, Blend>(state, texels + i, diffuse + i, nullptr, dest + i);
        }
      } else {
        for (int k = 0; k < Pixels; ++k)
          Pixel<Color, Alpha, Blend>(state, texels[i + k], diffuse[i + k], 1, dest[i + k]);
      }
      i += Pixels;
    }
  } else if constexpr (Blend == D3DSpanBlend::alpha || Blend == D3DSpanBlend::additive ||
                       Blend == D3DSpanBlend::multiply) {
    for (; i + Pixels <= n; i += Pixels)
      BlendBlock<Pixels, Color, Alpha, Blend>(state, texels != nullptr ? texels + i : nullptr, diffuse + i,
                                              keep.all ? nullptr : keep.flags + i, dest + i);
  }
  if constexpr (Pixels > 4) {
    const D3DKeep rest{keep.flags + i, keep.all};
    SpanRow<4, Color, Alpha, Blend>(state, texels != nullptr ? texels + i : nullptr, diffuse + i, rest, dest + i,
                                    n - i);
  } else {
    for (; i < n; ++i)
      Pixel<Color, Alpha, Blend>(state, texels != nullptr ? texels[i] : 0xFFFFFFFFu, diffuse[i], keep.flags[i],
                                 dest[i]);
  }
}

template <D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
[[gnu::target("avx512f,avx512bw")]] void SpanAvx512(const D3DSpanState& state, const std::uint32_t* texels,
                                                    const std::uint32_t* diffuse, const D3DKeep& keep,
                                                    std::uint32_t* dest, int n) {
  SpanRow<16, Color, Alpha, Blend>(state, texels, diffuse, keep, dest, n);
}

template <D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
[[gnu::target("avx2")]] void SpanAvx2(const D3DSpanState& state, const std::uint32_t* texels,
                                      const std::uint32_t* diffuse, const D3DKeep& keep, std::uint32_t* dest, int n) {
  SpanRow<8, Color, Alpha, Blend>(state, texels, diffuse, keep, dest, n);
}

template <D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
void SpanSse2(const D3DSpanState& state, const std::uint32_t* texels, const std::uint32_t* diffuse,
              const D3DKeep& keep, std::uint32_t* dest, int n) {
  SpanRow<4, Color, Alpha, Blend>(state, texels, diffuse, keep, dest, n);
}

// The span of the blends worked a block at a time, its blocks as wide as the vectors asked for.
template <D3DSpanSource Color, D3DSpanSource Alpha, D3DSpanBlend Blend>
D3DSpanRoutine Widest(VectorWidth width) {
  switch (width) {
    case VectorWidth::avx512: return SpanAvx512<Color, Alpha, Blend>;
    case VectorWidth::avx2: return SpanAvx2<Color, Alpha, Blend>;
    default: return SpanSse2<Color, Alpha, Blend>;
  }
}

template <D3DSpanSource Color, D3DSpanSource Alpha>
D3DSpanRoutine ChooseBlend(D3DSpanBlend blend, VectorWidth width) {
  switch (blend) {
    case D3DSpanBlend::none: return SpanSse2<Color, Alpha, D3DSpanBlend::none>;
    case D3DSpanBlend::alpha: return Widest<Color, Alpha, D3DSpanBlend::alpha>(width);
    case D3DSpanBlend::additive: return Widest<Color, Alpha, D3DSpanBlend::additive>(width);
    case D3DSpanBlend::multiply: return Widest<Color, Alpha, D3DSpanBlend::multiply>(width);
    default: return SpanSse2<Color, Alpha, D3DSpanBlend::general>;
  }
}

template <D3DSpanSource Color>
D3DSpanRoutine ChooseAlpha(D3DSpanSource alpha, D3DSpanBlend blend, VectorWidth width) {
  switch (alpha) {
    case D3DSpanSource::texture: return ChooseBlend<Color, D3DSpanSource::texture>(blend, width);
    case D3DSpanSource::diffuse: return ChooseBlend<Color, D3DSpanSource::diffuse>(blend, width);
    default: return ChooseBlend<Color, D3DSpanSource::product>(blend, width);
  }
}

}  // namespace

D3DSpanRoutine D3DChooseSpan(D3DSpanSource color, D3DSpanSource alpha, D3DSpanBlend blend, VectorWidth width) {
  switch (color) {
    case D3DSpanSource::texture: return ChooseAlpha<D3DSpanSource::texture>(alpha, blend, width);
    case D3DSpanSource::diffuse: return ChooseAlpha<D3DSpanSource::diffuse>(alpha, blend, width);
    default: return ChooseAlpha<D3DSpanSource::product>(alpha, blend, width);
  }
}

namespace {

// One colour blended over a row, as Pixel blends it: the colour's share of
// every channel, c·a + 127, is the same for all pixels and worked out once,
// which leaves a multiply and an add to each. A screen-wide veil is such a
// row after row, drawn at every frame of a change of screens, so the row goes
// a block of pixels at a time, as wide as the processor's vectors.

// Blends the whole blocks of the row's start and tells how many pixels they held.
template <int Pixels>
[[gnu::always_inline]] inline int ConstantOverBlocks(const D3DSpanState& state, std::uint32_t color,
                                                     std::uint32_t* dest, int n) {
  const std::uint32_t alpha = color >> 24;
  BlockChannels<Pixels> share, rest;
  for (int k = 0; k < Pixels * 4; ++k) {  // a pixel's bytes are its blue, green, red and alpha
    share[k] = static_cast<std::uint16_t>((color >> (8 * (k % 4)) & 0xFFu) * alpha + 127);
    rest[k] = static_cast<std::uint16_t>(255 - alpha);
  }
  int i = 0;
  for (; i + Pixels <= n; i += Pixels) {
    const BlockWords<Pixels> under = Load<BlockWords<Pixels>>(dest + i) | state.read_mask;
    Store(dest + i, WordsOf<Pixels>(DivideBy255(ChannelsOf<Pixels>(under) * rest + share)) | state.write_mask);
  }
  return i;
}

template <int Pixels>
[[gnu::always_inline]] inline void ConstantOverRow(const D3DSpanState& state, std::uint32_t color,
                                                   std::uint32_t* dest, int n) {
  int i = ConstantOverBlocks<Pixels>(state, color, dest, n);
  if constexpr (Pixels > 4) i += ConstantOverBlocks<4>(state, color, dest + i, n - i);
  for (; i < n; ++i) dest[i] = Over(color, dest[i] | state.read_mask, color >> 24) | state.write_mask;
}

[[gnu::target("avx512f,avx512bw")]] void ConstantOverAvx512(const D3DSpanState& state, std::uint32_t color,
                                                            std::uint32_t* dest, int n) {
  ConstantOverRow<16>(state, color, dest, n);
}

[[gnu::target("avx2")]] void ConstantOverAvx2(const D3DSpanState& state, std::uint32_t color, std::uint32_t* dest,
                                              int n) {
  ConstantOverRow<8>(state, color, dest, n);
}

void ConstantOverSse2(const D3DSpanState& state, std::uint32_t color, std::uint32_t* dest, int n) {
  ConstantOverRow<4>(state, color, dest, n);
}

void ConstantOver(const D3DSpanState& state, std::uint32_t color, std::uint32_t* dest, int n) {
  using Routine = void (*)(const D3DSpanState&, std::uint32_t, std::uint32_t*, int);
  static const Routine widest = [] {
    switch (widest_vectors()) {
      case VectorWidth::avx512: return ConstantOverAvx512;
      case VectorWidth::avx2: return ConstantOverAvx2;
      default: return ConstantOverSse2;
    }
  }();
  widest(state, color, dest, n);
}

}  // namespace

void D3DFillSpan(const D3DSpanState& state, D3DSpanBlend blend, std::uint32_t color, std::uint32_t* dest, int n) {
  const std::uint32_t alpha = color >> 24;
  if (state.passes[alpha] == 0) return;
  // A plain write, or an opaque colour over anything: the same word everywhere.
  if (blend == D3DSpanBlend::none || (blend == D3DSpanBlend::alpha && alpha == 255)) {
    std::fill(dest, dest + n, color | state.write_mask);
    return;
  }
  if (blend == D3DSpanBlend::alpha) {
    ConstantOver(state, color, dest, n);
    return;
  }
  constexpr int kChunk = 256;
  const int chunk = std::min(kChunk, n);
  std::array<std::uint32_t, kChunk> colors;
  std::array<std::uint8_t, kChunk> kept;
  std::fill(colors.begin(), colors.begin() + chunk, color);
  std::fill(kept.begin(), kept.begin() + chunk, 1);
  const D3DKeep every{kept.data()};
  const D3DSpanRoutine routine = D3DChooseSpan(D3DSpanSource::diffuse, D3DSpanSource::diffuse, blend);
  for (int done = 0; done < n; done += chunk)
    routine(state, nullptr, colors.data(), every, dest + done, std::min(chunk, n - done));
}

// ---------------------------------------------------------------------------
// Fetching texels

namespace {

enum class Layout { argb, xrgb, other };

template <Layout L>
inline std::uint32_t Read(const D3DSurfaceMemory& texture, const std::uint8_t* row, int x) {
  if constexpr (L == Layout::other) {
    return D3DReadPixel(row + static_cast<std::ptrdiff_t>(x) * D3DBytesPerPixel(texture.format), texture.format);
  } else {
    std::uint32_t word;
    std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return L == Layout::argb ? word : word | 0xFF000000u;
  }
}

template <Layout L>
inline std::uint32_t Read(const D3DSurfaceMemory& texture, int x, int y) {
  return Read<L>(texture, texture.Row(static_cast<std::uint32_t>(y)), x);
}

template <bool Wrap>
inline int Address(long i, int size) {
  if constexpr (Wrap) {
    if ((size & (size - 1)) == 0) return static_cast<int>(i & (size - 1));
    return static_cast<int>(((i % size) + size) % size);
  }
  return static_cast<int>(std::clamp<long>(i, 0, size - 1));
}

// Whether a coordinate lies farther than `slack` from every whole number.
inline bool Clear(double value, double slack) {
  const double fraction = value - static_cast<double>(D3DFloor(value));
  return fraction > slack && fraction < 1.0 - slack;
}

// The four channels of a word as doubles: blue and green, red and alpha.
struct Widened {
  __m128d pair[2];
};

inline Widened Widen(std::uint32_t word) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero);
  return {{_mm_cvtepi32_pd(lanes), _mm_cvtepi32_pd(_mm_shuffle_epi32(lanes, 0xEE))}};
}

// The bilinear mix of four texels at fractions (fu, fv), two channels a lane
// pair, by the general path's own arithmetic: top + (bottom − top)·fv of the
// rows' mixes, rounded up from a half. False where a channel lies within
// `slack` of a half, where the general path's fractions could round it otherwise.
inline bool Bilinear(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, double fu, double fv,
                     double slack, std::uint32_t& texel) {
  const Widened w00 = Widen(c00), w10 = Widen(c10), w01 = Widen(c01), w11 = Widen(c11);
  const __m128d u = _mm_set1_pd(fu), v = _mm_set1_pd(fv), half = _mm_set1_pd(0.5);
  const __m128d low = _mm_set1_pd(slack), high = _mm_set1_pd(1.0 - slack);
  std::array<std::uint32_t, 4> channels{};
  int clear = 3;
  for (int pair = 0; pair < 2; ++pair) {
    const __m128d top = _mm_add_pd(w00.pair[pair], _mm_mul_pd(_mm_sub_pd(w10.pair[pair], w00.pair[pair]), u));
    const __m128d bottom = _mm_add_pd(w01.pair[pair], _mm_mul_pd(_mm_sub_pd(w11.pair[pair], w01.pair[pair]), u));
    const __m128d value = _mm_add_pd(_mm_add_pd(top, _mm_mul_pd(_mm_sub_pd(bottom, top), v)), half);
    const __m128i whole = _mm_cvttpd_epi32(value);
    const __m128d fraction = _mm_sub_pd(value, _mm_cvtepi32_pd(whole));
    clear &= _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(fraction, low), _mm_cmplt_pd(fraction, high)));
    channels[2 * pair] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(whole));
    channels[2 * pair + 1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(whole, 1)));
  }
  texel = channels[3] << 24 | channels[2] << 16 | channels[1] << 8 | channels[0];
  return clear == 3;
}

// The bilinear mix in single precision differs from the exact one by less
// than kSingleSlack, so that a channel farther than that and `slack` from a
// half rounds as the general path's does; one that is not is left to Bilinear.
constexpr float kSingleSlack = 1e-3f;  // far above the few roundings of values up to 256 in 24 bits

// The texels of a row that steps one texel per pixel along one texel row from
// texel (x, y): read in place when the row lies inside the texture.
// How far a row's coordinates may lie from one texel a pixel along one texel
// row from its first: the coordinates' error and the drift of the steps.
inline double RunSlack(const D3DFetch& fetch, double du, double dv, int n) {
  return fetch.error + n * (std::fabs(du - 1.0) + std::fabs(dv));
}

// Whether every sample point of a row, less half a texel, lies so near the
// centre of texel (x + i, y), pixel i stepping one texel along one texel row,
// that the filter gives that texel: a channel moves from the nearest texel's
// by at most 255 times the distances along u and v together, and while that
// stays below a half it rounds back to the texel's. So an unscaled picture
// whose corners miss the texel centres by a little, as float coordinates do,
// is read as its texels with the general path's very bytes.
inline bool NearTexelCentres(const D3DFetch& fetch, double u, double du, double v, double dv, int n) {
  // Far below a half: the general path's own roundings are some 1e-13 here.
  constexpr double kMostChannelShift = 0.45;
  const double fu = u - 0.5 - static_cast<double>(D3DFloor(u)), fv = v - 0.5 - static_cast<double>(D3DFloor(v));
  const double last = n - 1.0;
  const double du_most = std::max(std::fabs(fu), std::fabs(fu + last * (du - 1.0))) + fetch.error;
  const double dv_most = std::max(std::fabs(fv), std::fabs(fv + last * dv)) + fetch.error;
  return 255.0 * (du_most + dv_most) < kMostChannelShift;
}

template <Layout L, bool WrapU, bool WrapV>
const std::uint32_t* Run(const D3DSurfaceMemory& texture, long x, long y, int n, std::uint32_t* out) {
  const int width = static_cast<int>(texture.width), height = static_cast<int>(texture.height);
  if (L == Layout::argb && x >= 0 && x + n <= width && y >= 0 && y < height)
    return reinterpret_cast<const std::uint32_t*>(texture.Row(static_cast<std::uint32_t>(y))) + x;
  const int row = Address<WrapV>(y, height);
  for (int i = 0; i < n; ++i) out[i] = Read<L>(texture, Address<WrapU>(x + i, width), row);
  return out;
}

constexpr double kOne = 4294967296.0;  // one in 32.32 fixed point

// The nearest whole number of a value well inside 64 bits, without a library call; a tie may go either way.
inline std::int64_t Nearest(double value) { return _mm_cvtsd_si64(_mm_set_sd(value)); }

// A row's sample points in 32.32 fixed point, stepped by whole increments: each lies within
// (n + 1)·2^-33 of u + i·du.
struct FixedRow {
  std::int64_t u = 0, v = 0, stepU = 0, stepV = 0;
};

// The row from (u, v) by (du, dv); false where its ends or steps lie so far out that the sums could
// leave 64 bits: such coordinates never come from the engine, and the general path reads them.
inline bool ToFixed(double u, double du, double v, double dv, int n, FixedRow& row) {
  constexpr double kFar = 1 << 30, kLongStep = 1 << 29;
  const double lastU = u + du * (n - 1), lastV = v + dv * (n - 1);
  if (!(std::fabs(u) < kFar && std::fabs(v) < kFar && std::fabs(lastU) < kFar && std::fabs(lastV) < kFar &&
        std::fabs(du) < kLongStep && std::fabs(dv) < kLongStep))
    return false;
  row = {Nearest(u * kOne), Nearest(v * kOne), Nearest(du * kOne), Nearest(dv * kOne)};
  return true;
}

// Whether every pixel's `span` texels along an axis, from the one at each sample point on, lie inside
// [0, size): the texel columns or rows run straight from the first pixel's to the last one's.
inline bool Within(std::int64_t first, std::int64_t step, int n, int span, std::uint32_t size) {
  const std::int64_t last = first + step * (n - 1);
  return std::min(first, last) >= 0 && (std::max(first, last) >> 32) + span <= static_cast<std::int64_t>(size);
}

// The nearest texels of a row whose sample points step by other than one texel a pixel. A pixel whose
// point lies within `margin` (in 2^-32 texel) of a texel's edge is dropped. `Inside` is true when every
// pixel's texel lies inside the texture, so that no pixel needs addressing.
template <Layout L, bool WrapU, bool WrapV, bool Inside>
void PointRow(const D3DSurfaceMemory& texture, FixedRow row, int n, std::uint32_t margin, std::uint32_t* out,
              D3DKeep& keep) {
  const int width = static_cast<int>(texture.width), height = static_cast<int>(texture.height);
  auto clear = [margin](std::int64_t at) {
    const auto fraction = static_cast<std::uint32_t>(at);
    return fraction > margin && fraction < ~margin;
  };
  for (int i = 0; i < n; ++i, row.u += row.stepU, row.v += row.stepV) {
    if (!clear(row.u) || !clear(row.v)) keep.Drop(i);
    const long x = static_cast<long>(row.u >> 32), y = static_cast<long>(row.v >> 32);
    out[i] = Read<L>(texture, Inside ? static_cast<int>(x) : Address<WrapU>(x, width),
                     Inside ? static_cast<int>(y) : Address<WrapV>(y, height));
  }
}

template <Layout L, bool WrapU, bool WrapV>
const std::uint32_t* Point(const D3DFetch& fetch, double u, double du, double v, double dv, int n,
                           std::uint32_t* out, D3DKeep& keep) {
  const D3DSurfaceMemory& texture = *fetch.texture;
  // One texel per pixel: each pixel's texel follows from the first one's.
  const double slack = RunSlack(fetch, du, dv, n);
  if (Clear(u, slack) && Clear(v, slack)) return Run<L, WrapU, WrapV>(texture, D3DFloor(u), D3DFloor(v), n, out);
  // The general path's coordinates lie within `error` of u + i·du, and the fixed-point ones within
  // (n + 1)·2^-32 of it; the few units more cover the margin's own rounding.
  const double margin = fetch.error * kOne + n + 4;
  FixedRow row;
  if (!(margin < kOne / 4) || !ToFixed(u, du, v, dv, n, row)) {
    for (int i = 0; i < n; ++i) keep.Drop(i);
    return out;
  }
  if (Within(row.u, row.stepU, n, 1, texture.width) && Within(row.v, row.stepV, n, 1, texture.height))
    PointRow<L, WrapU, WrapV, true>(texture, row, n, static_cast<std::uint32_t>(margin), out, keep);
  else
    PointRow<L, WrapU, WrapV, false>(texture, row, n, static_cast<std::uint32_t>(margin), out, keep);
  return out;
}

// Sets the lanes of `settled` whose pixel's mix needs no arithmetic: every mix of one texel is that
// texel, and every mix of clear texels is clear, which is all that counts of it where a clear pixel's
// colour goes unseen. For four pixels a register or eight.
template <class Register>
[[gnu::always_inline]] inline int Settle(const Register (&corners)[4], bool clearColourUnseen, Register& settled) {
  typedef std::uint32_t Lanes __attribute__((vector_size(sizeof(Register))));
  const Lanes c0 = (Lanes)corners[0], c1 = (Lanes)corners[1], c2 = (Lanes)corners[2], c3 = (Lanes)corners[3];
  Lanes alike = (Lanes)((c0 == c1) & (c0 == c2) & (c0 == c3));
  if (clearColourUnseen) alike |= (Lanes)(((c0 | c1 | c2 | c3) >> 24) == 0);
  settled = (Register)alike;
  return LanesSet(settled);
}

// The bilinear mixes of four pixels in single precision, by Bilinear's arithmetic, a channel of the
// four pixels a register: `corners` the top-left, top-right, bottom-left and bottom-right texels of
// the pixels, at fractions (u, v). Bit p of the result is set where a channel of pixel p lies within
// `slack` of a half, for Bilinear to settle.
inline int BilinearFour(const __m128i (&corners)[4], __m128 u, __m128 v, float slack, __m128i& out) {
  const __m128 half = _mm_set1_ps(0.5f), low = _mm_set1_ps(slack), high = _mm_set1_ps(1.0f - slack);
  const __m128i byte = _mm_set1_epi32(0xFF);
  __m128i words = _mm_setzero_si128();
  __m128 clear = _mm_castsi128_ps(_mm_set1_epi32(-1));
  for (int shift = 0; shift < 32; shift += 8) {
    const __m128i count = _mm_cvtsi32_si128(shift);
    auto channel = [&](int k) { return _mm_cvtepi32_ps(_mm_and_si128(_mm_srl_epi32(corners[k], count), byte)); };
    const __m128 c00 = channel(0), c10 = channel(1), c01 = channel(2), c11 = channel(3);
    const __m128 top = _mm_add_ps(c00, _mm_mul_ps(_mm_sub_ps(c10, c00), u));
    const __m128 bottom = _mm_add_ps(c01, _mm_mul_ps(_mm_sub_ps(c11, c01), u));
    const __m128 value = _mm_add_ps(_mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), v)), half);
    const __m128i whole = _mm_cvttps_epi32(value);
    const __m128 fraction = _mm_sub_ps(value, _mm_cvtepi32_ps(whole));
    clear = _mm_and_ps(clear, _mm_and_ps(_mm_cmpgt_ps(fraction, low), _mm_cmplt_ps(fraction, high)));
    words = _mm_or_si128(words, _mm_sll_epi32(whole, count));
  }
  out = words;
  return ~_mm_movemask_ps(clear) & 0xF;
}

// The fractions of four pixels' sample points, whole numbers of 2^-32, as floats: their 24 high bits,
// which single precision holds exactly.
inline __m128 FractionsFour(__m128i fractions) {
  return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractions, 8)), _mm_set1_ps(0x1p-24f));
}

// The filtered texels of a row whose sample points, less half a texel, are `row`, four pixels at a
// time. `Inside` is true when every pixel's four texels lie inside the texture, so that no pixel needs
// addressing. A pixel among clear texels alone, where their colour goes unseen, is the first of them.
template <Layout L, bool WrapU, bool WrapV, bool Inside>
void FilterRow(const D3DSurfaceMemory& texture, FixedRow row, int n, double slack, bool clearColourUnseen,
               std::uint32_t* out, D3DKeep& keep) {
  const int width = static_cast<int>(texture.width), height = static_cast<int>(texture.height);
  const float singleSlack = static_cast<float>(slack) + kSingleSlack;
  // The texels of the pixel k on from the row's start: top-left, top-right, bottom-left, bottom-right.
  auto texelsOf = [&](int k) {
    const std::int64_t u = row.u + row.stepU * k, v = row.v + row.stepV * k;
    const long x = static_cast<long>(u >> 32), y = static_cast<long>(v >> 32);
    const bool direct = Inside || (x >= 0 && x + 1 < width && y >= 0 && y + 1 < height);
    const int x0 = direct ? static_cast<int>(x) : Address<WrapU>(x, width);
    const int x1 = direct ? x0 + 1 : Address<WrapU>(x + 1, width);
    const int y0 = direct ? static_cast<int>(y) : Address<WrapV>(y, height);
    const int y1 = direct ? y0 + 1 : Address<WrapV>(y + 1, height);
    const std::uint8_t* top = texture.Row(static_cast<std::uint32_t>(y0));
    const std::uint8_t* bottom = texture.Row(static_cast<std::uint32_t>(y1));
    return std::array<std::uint32_t, 4>{Read<L>(texture, top, x0), Read<L>(texture, top, x1),
                                        Read<L>(texture, bottom, x0), Read<L>(texture, bottom, x1)};
  };
  // The fractions of four pixels' points, from `start` by `step`.
  auto fractionsOf = [](std::int64_t start, std::int64_t step) {
    const auto low = [](std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); };
    return _mm_setr_epi32(low(start), low(start + step), low(start + 2 * step), low(start + 3 * step));
  };
  for (int i = 0; i < n; i += 4, row.u += 4 * row.stepU, row.v += 4 * row.stepV) {
    // Past the row's end the last pixel is mixed again.
    const int count = std::min(4, n - i);
    const std::array<std::uint32_t, 4> p[4] = {texelsOf(0), texelsOf(std::min(1, count - 1)),
                                               texelsOf(std::min(2, count - 1)), texelsOf(std::min(3, count - 1))};
    const __m128i corners[4] = {_mm_setr_epi32(static_cast<int>(p[0][0]), static_cast<int>(p[1][0]),
                                               static_cast<int>(p[2][0]), static_cast<int>(p[3][0])),
                                _mm_setr_epi32(static_cast<int>(p[0][1]), static_cast<int>(p[1][1]),
                                               static_cast<int>(p[2][1]), static_cast<int>(p[3][1])),
                                _mm_setr_epi32(static_cast<int>(p[0][2]), static_cast<int>(p[1][2]),
                                               static_cast<int>(p[2][2]), static_cast<int>(p[3][2])),
                                _mm_setr_epi32(static_cast<int>(p[0][3]), static_cast<int>(p[1][3]),
                                               static_cast<int>(p[2][3]), static_cast<int>(p[3][3]))};
    __m128i settled, mixed = corners[0];
    const int settledMask = Settle(corners, clearColourUnseen, settled);
    int unclear = 0;
    if (settledMask != 0xF) {
      unclear = BilinearFour(corners, FractionsFour(fractionsOf(row.u, row.stepU)),
                             FractionsFour(fractionsOf(row.v, row.stepV)), singleSlack, mixed) &
                ~settledMask;
      mixed = _mm_or_si128(_mm_and_si128(settled, corners[0]), _mm_andnot_si128(settled, mixed));
    }
    alignas(16) std::uint32_t words[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), mixed);
    std::copy(words, words + count, out + i);
    for (int k = 0; k < count; ++k) {
      if ((unclear >> k & 1) == 0) continue;
      const double u = static_cast<double>(static_cast<std::uint32_t>(row.u + row.stepU * k)) / kOne;
      const double v = static_cast<double>(static_cast<std::uint32_t>(row.v + row.stepV * k)) / kOne;
      if (!Bilinear(p[k][0], p[k][1], p[k][2], p[k][3], u, v, slack, out[i + k])) keep.Drop(i + k);
    }
  }
}

// The words at `picks` (0 to 7) of the eight from `words` on, with `alphaBits` set.
[[gnu::target("avx2")]] inline __m256i PickEight(const int* words, __m256i picks, __m256i alphaBits) {
  const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  return _mm256_or_si256(_mm256_permutevar8x32_epi32(eight, picks), alphaBits);
}

// The whole parts and the 24 high bits of the fractions of start + k·step in 32.32 fixed point, k
// from 0 to 7.
[[gnu::target("avx2")]] inline void EightCoordinates(std::int64_t start, std::int64_t step, std::int32_t* wholes,
                                                     std::int32_t* fractions) {
  const __m256i first = _mm256_setr_epi64x(start, start + step, start + 2 * step, start + 3 * step);
  const __m256i second = _mm256_add_epi64(first, _mm256_set1_epi64x(4 * step));
  // Each one's low and high halves apart, then the four low halves of both together and the high ones.
  const __m256i a = _mm256_permute4x64_epi64(_mm256_shuffle_epi32(first, 0xD8), 0xD8);
  const __m256i b = _mm256_permute4x64_epi64(_mm256_shuffle_epi32(second, 0xD8), 0xD8);
  _mm256_store_si256(reinterpret_cast<__m256i*>(wholes), _mm256_permute2x128_si256(a, b, 0x31));
  _mm256_store_si256(reinterpret_cast<__m256i*>(fractions), _mm256_srli_epi32(_mm256_permute2x128_si256(a, b, 0x20), 8));
}

[[gnu::target("avx2")]] inline __m256i LoadEight(const std::int32_t* words) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(words));
}

// A channel of eight words as floats: `pick` moves the channel's byte of each word to its low byte and
// clears the others.
[[gnu::target("avx2")]] inline __m256 ChannelOfEight(__m256i words, __m256i pick) {
  return _mm256_cvtepi32_ps(_mm256_shuffle_epi8(words, pick));
}

// The byte picks of ChannelOfEight for the channel at bit `shift` (0, 8, 16 or 24) of each word.
[[gnu::target("avx2")]] inline __m256i ChannelPick(int shift) {
  const auto byte = static_cast<char>(shift / 8);
  const char none = static_cast<char>(0x80);
  return _mm256_setr_epi8(byte, none, none, none, static_cast<char>(byte + 4), none, none, none,
                          static_cast<char>(byte + 8), none, none, none, static_cast<char>(byte + 12), none, none, none,
                          byte, none, none, none, static_cast<char>(byte + 4), none, none, none,
                          static_cast<char>(byte + 8), none, none, none, static_cast<char>(byte + 12), none, none, none);
}

// The filtered texels of a row whose pixels' four texels all lie inside a texture of four bytes a texel
// (`opaque`: of a format without alpha), by FilterRow's arithmetic with eight pixels a register and
// their texels read straight from the texture's rows.
[[gnu::target("avx2")]] void FilterInsideAvx2(const D3DSurfaceMemory& texture, const FixedRow& row, int n,
                                             double slack, bool opaque, bool clearColourUnseen,
                                             std::uint32_t* out, D3DKeep& keep) {
  const float singleSlack = static_cast<float>(slack) + kSingleSlack;
  const __m256 half = _mm256_set1_ps(0.5f), low = _mm256_set1_ps(singleSlack);
  const __m256 high = _mm256_set1_ps(1.0f - singleSlack), unit = _mm256_set1_ps(0x1p-24f);
  const std::ptrdiff_t rowWords = texture.pitch / 4;
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(opaque ? 0xFF000000u : 0));
  const int* base = reinterpret_cast<const int*>(texture.Row(0));
  // An upright picture's row runs along one texel row: every pixel mixes the same two texel rows by the
  // same fraction.
  const bool upright = row.stepV == 0;
  const auto uprightY = static_cast<std::int32_t>(row.v >> 32);
  const auto uprightFv = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.v) >> 8);
  const __m256i picks[4] = {ChannelPick(0), ChannelPick(8), ChannelPick(16), ChannelPick(24)};
  for (int i = 0; i < n; i += 8) {
    // Past the row's end the last pixel is mixed again.
    const int count = std::min(8, n - i);
    alignas(32) std::int32_t xs[8], ys[8], fus[8], fvs[8];
    if (count == 8) {
      EightCoordinates(row.u + row.stepU * i, row.stepU, xs, fus);
      if (upright) {
        std::fill(ys, ys + 8, uprightY);
        std::fill(fvs, fvs + 8, uprightFv);
      } else {
        EightCoordinates(row.v + row.stepV * i, row.stepV, ys, fvs);
      }
    } else {
      for (int k = 0; k < 8; ++k) {
        const int at = i + std::min(k, count - 1);
        const std::int64_t u = row.u + row.stepU * at, v = row.v + row.stepV * at;
        xs[k] = static_cast<std::int32_t>(u >> 32);
        ys[k] = static_cast<std::int32_t>(v >> 32);
        fus[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(u) >> 8);
        fvs[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) >> 8);
      }
    }
    __m256i corners[4];
    // Texel columns and rows run one way along a row: the first and last pixels' bound the others'.
    const int left = std::min(xs[0], xs[7]), top = std::min(ys[0], ys[7]), down = std::abs(ys[7] - ys[0]);
    if (down <= 1 && std::max(xs[0], xs[7]) - left < 8 && left + 9 <= static_cast<int>(texture.width)) {
      // Over two or three texel rows, within nine texels: the rows' texels loaded whole and each
      // pixel's picked out of them; else each texel read on its own (the processor's gathers are slow).
      const __m256i picks = _mm256_sub_epi32(LoadEight(xs), _mm256_set1_epi32(left));
      const int* upper = base + static_cast<std::ptrdiff_t>(top) * rowWords + left;
      const int* middle = upper + rowWords;
      corners[0] = PickEight(upper, picks, alphaBits);
      corners[1] = PickEight(upper + 1, picks, alphaBits);
      corners[2] = PickEight(middle, picks, alphaBits);
      corners[3] = PickEight(middle + 1, picks, alphaBits);
      if (down == 1) {  // the pixels a texel row down take the middle row as their upper one
        const __m256i lower = _mm256_cmpgt_epi32(LoadEight(ys), _mm256_set1_epi32(top));
        const int* bottom = middle + rowWords;
        corners[0] = _mm256_blendv_epi8(corners[0], corners[2], lower);
        corners[1] = _mm256_blendv_epi8(corners[1], corners[3], lower);
        corners[2] = _mm256_blendv_epi8(corners[2], PickEight(bottom, picks, alphaBits), lower);
        corners[3] = _mm256_blendv_epi8(corners[3], PickEight(bottom + 1, picks, alphaBits), lower);
      }
    } else {
      const int* at[8];
      for (int k = 0; k < 8; ++k) at[k] = base + static_cast<std::ptrdiff_t>(ys[k]) * rowWords + xs[k];
      const std::ptrdiff_t offsets[4] = {0, 1, rowWords, rowWords + 1};
      for (int c = 0; c < 4; ++c) {
        const std::ptrdiff_t o = offsets[c];
        corners[c] = _mm256_or_si256(_mm256_setr_epi32(at[0][o], at[1][o], at[2][o], at[3][o], at[4][o], at[5][o],
                                                       at[6][o], at[7][o]),
                                     alphaBits);
      }
    }
    __m256i settled, mixed = corners[0];
    const int settledMask = Settle(corners, clearColourUnseen, settled);
    int unclear = 0;
    if (settledMask != 0xFF) {
      const __m256 u = _mm256_mul_ps(_mm256_cvtepi32_ps(LoadEight(fus)), unit);
      const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(LoadEight(fvs)), unit);
      __m256i words = _mm256_setzero_si256();
      __m256 clear = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
      for (int shift = 0; shift < 32; shift += 8) {
        const __m128i count = _mm_cvtsi32_si128(shift);
        const __m256i pick = picks[shift / 8];
        const __m256 c00 = ChannelOfEight(corners[0], pick), c10 = ChannelOfEight(corners[1], pick);
        const __m256 c01 = ChannelOfEight(corners[2], pick), c11 = ChannelOfEight(corners[3], pick);
        const __m256 top = _mm256_add_ps(c00, _mm256_mul_ps(_mm256_sub_ps(c10, c00), u));
        const __m256 bottom = _mm256_add_ps(c01, _mm256_mul_ps(_mm256_sub_ps(c11, c01), u));
        const __m256 value = _mm256_add_ps(_mm256_add_ps(top, _mm256_mul_ps(_mm256_sub_ps(bottom, top), v)), half);
        const __m256i whole = _mm256_cvttps_epi32(value);
        const __m256 fraction = _mm256_sub_ps(value, _mm256_cvtepi32_ps(whole));
        clear = _mm256_and_ps(clear, _mm256_and_ps(_mm256_cmp_ps(fraction, low, _CMP_GT_OQ),
                                                   _mm256_cmp_ps(fraction, high, _CMP_LT_OQ)));
        words = _mm256_or_si256(words, _mm256_sll_epi32(whole, count));
      }
      unclear = ~_mm256_movemask_ps(clear) & ~settledMask & 0xFF;
      mixed = _mm256_blendv_epi8(words, corners[0], settled);
    }
    alignas(32) std::uint32_t words[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(words), mixed);
    std::copy(words, words + count, out + i);
    unclear &= (1 << count) - 1;
    if (unclear == 0) continue;
    alignas(32) std::uint32_t texels[4][8];
    for (int k = 0; k < 4; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(texels[k]), corners[k]);
    for (int k = 0; k < 8; ++k) {
      if ((unclear >> k & 1) == 0) continue;
      const double fu = static_cast<double>(static_cast<std::uint32_t>(row.u + row.stepU * (i + k))) / kOne;
      const double fv = static_cast<double>(static_cast<std::uint32_t>(row.v + row.stepV * (i + k))) / kOne;
      if (!Bilinear(texels[0][k], texels[1][k], texels[2][k], texels[3][k], fu, fv, slack, out[i + k]))
        keep.Drop(i + k);
    }
  }
}

// The pixels from `first` up to `end` of a row whose four texels all lie inside the texture: those of
// a row whose texel columns and rows both run one way are one stretch of it, found from its ends.
inline void InsideStretch(const D3DSurfaceMemory& texture, const FixedRow& row, int n, int& first, int& end) {
  const std::int64_t width = texture.width, height = texture.height;
  auto inside = [&](int k) {
    const std::int64_t x = (row.u + row.stepU * k) >> 32, y = (row.v + row.stepV * k) >> 32;
    return x >= 0 && x + 1 < width && y >= 0 && y + 1 < height;
  };
  for (first = 0; first < n && !inside(first);) ++first;
  for (end = n; end > first && !inside(end - 1);) --end;
}

// The first pixel on from `from` whose texel column, stepping by `step` (not 0), leaves [low, high]: the
// columns run one way along a row.
inline int ColumnsLeave(const FixedRow& row, int from, int n, std::int64_t low, std::int64_t high) {
  const std::int64_t at = row.u + row.stepU * from;
  // The first sample point on the far side: at or past high + 1 going right, below low going left.
  const std::int64_t distance = row.stepU > 0 ? ((high + 1) << 32) - at : at - (low << 32) + 1;
  const std::int64_t step = row.stepU > 0 ? row.stepU : -row.stepU;
  const std::int64_t pixels = distance <= 0 ? 0 : (distance + step - 1) / step;
  return static_cast<int>(std::min<std::int64_t>(n, from + pixels));
}

// The filtered texels of a row: its stretch inside the texture without addressing, eight pixels at a
// time where the processor has the vectors for it, and its ends with. A row along one texel row across
// repeats of a texture wrapped across takes each repeat as inside, moved back by whole widths: only
// the pixels on a seam between two mix texels by addressing.
template <Layout L, bool WrapU, bool WrapV>
void Filter(const D3DSurfaceMemory& texture, const FixedRow& row, int n, double slack, bool clearColourUnseen,
            std::uint32_t* out, D3DKeep& keep) {
  static const bool avx2 = widest_vectors() != VectorWidth::sse2;
  // Pixels [from, to), their texel columns moved back by `repeats` widths.
  auto part = [&](int from, int to, auto inside, std::int64_t repeats = 0) {
    if (from >= to) return;
    const std::int64_t back = repeats * texture.width * (std::int64_t{1} << 32);
    const FixedRow rest{row.u + row.stepU * from - back, row.v + row.stepV * from, row.stepU, row.stepV};
    D3DKeep restKept{keep.flags + from};
    if (decltype(inside)::value && L != Layout::other && avx2)
      FilterInsideAvx2(texture, rest, to - from, slack, L == Layout::xrgb, clearColourUnseen, out + from, restKept);
    else
      FilterRow<L, WrapU, WrapV, decltype(inside)::value>(texture, rest, to - from, slack, clearColourUnseen,
                                                           out + from, restKept);
    keep.all = keep.all && restKept.all;
  };
  const bool insideU = Within(row.u, row.stepU, n, 2, texture.width);
  const bool insideV = Within(row.v, row.stepV, n, 2, texture.height);
  if (WrapU && !insideU && insideV && row.stepU != 0 && texture.width > 1) {
    const std::int64_t width = texture.width;
    for (int i = 0; i < n;) {
      const std::int64_t x = (row.u + row.stepU * i) >> 32;
      const std::int64_t repeat = x >= 0 ? x / width : -((-x + width - 1) / width);
      if (x - repeat * width == width - 1) {  // on the seam: this repeat's last column and the next one's first
        const int end = std::max(i + 1, ColumnsLeave(row, i, n, x, x));
        part(i, end, std::false_type{});
        i = end;
        continue;
      }
      const int end = std::max(i + 1, ColumnsLeave(row, i, n, repeat * width, repeat * width + width - 2));
      part(i, end, std::true_type{}, repeat);
      i = end;
    }
    return;
  }
  int first = 0, end = n;
  if (!insideU || !insideV) InsideStretch(texture, row, n, first, end);
  part(0, first, std::false_type{});
  part(first, end, std::true_type{});
  part(end, n, std::false_type{});
}

// Where a row steps exactly one texel a pixel along one texel row, every pixel mixes its texels with
// the same fractions. When one of them is zero the mix runs along one axis only, a + (b − a)·w per
// channel, and when w is a whole number of 2^-14 the sum is exact in 32 bits: four pixels are mixed a
// register at a time, their texels read straight from the texture's rows.
constexpr int kLerpBits = 14;
constexpr std::int32_t kLerpOne = 1 << kLerpBits;
// When neither is zero, a picture one texel a pixel placed on the device's grid of 1/256 pixel (a
// sprite at a fraction of a pixel, as moving ones are) mixes by fractions that are whole numbers of
// 2^-8: the sum over both axes is a whole number of 2^-16 below 2^24, exact in single precision.
constexpr int kGridBits = 8;
constexpr std::int32_t kGridOne = 1 << kGridBits;

// Each channel's sum in 2^-Bits, a half added, rounded down into `out`, four pixels' channels a
// register each. Bits 4k to 4k + 3 of the result are set where a channel of pixel k has a fraction of
// at most `low` or at least `high`: so near a whole number that the general path could round it otherwise.
template <int Bits>
inline int RoundFour(const __m128i (&sums)[4], __m128i low, __m128i high, std::uint32_t* out) {
  const __m128i fractionBits = _mm_set1_epi32((1 << Bits) - 1);
  __m128i wholes[4], far[4];
  for (int k = 0; k < 4; ++k) {
    const __m128i fraction = _mm_and_si128(sums[k], fractionBits);
    wholes[k] = _mm_srli_epi32(sums[k], Bits);
    far[k] = _mm_and_si128(_mm_cmpgt_epi32(fraction, low), _mm_cmplt_epi32(fraction, high));
  }
  const __m128i words = _mm_packus_epi16(_mm_packs_epi32(wholes[0], wholes[1]), _mm_packs_epi32(wholes[2], wholes[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), words);
  const __m128i clear = _mm_packs_epi16(_mm_packs_epi32(far[0], far[1]), _mm_packs_epi32(far[2], far[3]));
  return ~_mm_movemask_epi8(clear) & 0xFFFF;
}

// a·w0 + b·w1 of each channel of four pixels, a pixel's channels a register each; `weights` holds
// (w0, w1) in every pair of 16-bit lanes.
inline void MixFour(const std::uint32_t* a, const std::uint32_t* b, __m128i weights, __m128i (&sums)[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i as = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i bs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i pairs[2] = {_mm_unpacklo_epi8(as, bs), _mm_unpackhi_epi8(as, bs)};  // a and b channel by channel
  for (int k = 0; k < 4; ++k) {
    const __m128i channels = k % 2 == 0 ? _mm_unpacklo_epi8(pairs[k / 2], zero) : _mm_unpackhi_epi8(pairs[k / 2], zero);
    sums[k] = _mm_madd_epi16(channels, weights);
  }
}

// The weights (1 − w, w) of a fraction w in 2^-Bits, in every pair of 16-bit lanes.
template <int Bits>
inline __m128i PairedWeights(std::uint32_t weight) {
  return _mm_set1_epi32(static_cast<int>(weight << 16 | ((1u << Bits) - weight)));
}

// The mix of a row four pixels at a time by `four`, which reads its pixels' texels from `first` and
// `second` on and up to `reach` texels past them, writes four pixels and returns RoundFour's bits; the
// last few pixels through copies of their texels. Pixels whose channels lie within `margin` (in the
// mix's unit) of a half are dropped.
template <class Four>
inline void MixRow(const std::uint32_t* first, const std::uint32_t* second, int reach, int n, std::uint32_t* out,
                   D3DKeep& keep, Four four) {
  auto dropNear = [&keep](int near, int from) {
    for (int k = 0; near != 0; ++k, near >>= 4)
      if ((near & 0xF) != 0) keep.Drop(from + k);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) dropNear(four(first + i, second + i, out + i), i);
  if (i == n) return;
  std::array<std::uint32_t, 8> lastFirst{}, lastSecond{}, lastOut{};
  std::copy(first + i, first + n + reach, lastFirst.begin());
  std::copy(second + i, second + n + reach, lastSecond.begin());
  const int near = four(lastFirst.data(), lastSecond.data(), lastOut.data());
  std::copy(lastOut.begin(), lastOut.begin() + (n - i), out + i);
  dropNear(near & ((1 << 4 * (n - i)) - 1), i);
}

// The mix of a row along one axis, `a` and `b` the texels either side of each pixel's point.
inline void LerpRow(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int margin, int n,
                    std::uint32_t* out, D3DKeep& keep) {
  const __m128i weights = PairedWeights<kLerpBits>(weight), half = _mm_set1_epi32(kLerpOne / 2);
  const __m128i low = _mm_set1_epi32(margin), high = _mm_set1_epi32(kLerpOne - margin);
  MixRow(a, b, 0, n, out, keep, [&](const std::uint32_t* a4, const std::uint32_t* b4, std::uint32_t* out4) {
    __m128i sums[4];
    MixFour(a4, b4, weights, sums);
    for (__m128i& sum : sums) sum = _mm_add_epi32(sum, half);
    return RoundFour<kLerpBits>(sums, low, high, out4);
  });
}

// The mix of a row over both axes, `top` and `bottom` the texel rows above and below its points, pixel
// i between texels i and i + 1 of each, at fractions `across` and `down` in 2^-8: each row's mix along
// it, then the two rows' mix, (t·(1 − down) + b·down) in 2^-16, whose products and sum single precision
// holds exactly.
inline void BilerpRow(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t across,
                      std::uint32_t down, int margin, int n, std::uint32_t* out, D3DKeep& keep) {
  constexpr int kBits = 2 * kGridBits;
  const __m128i weights = PairedWeights<kGridBits>(across);
  const __m128 upper = _mm_set1_ps(static_cast<float>(kGridOne - static_cast<std::int32_t>(down)));
  const __m128 lower = _mm_set1_ps(static_cast<float>(down));
  const __m128 half = _mm_set1_ps(static_cast<float>(1 << (kBits - 1)));
  const __m128i low = _mm_set1_epi32(margin), high = _mm_set1_epi32((1 << kBits) - margin);
  MixRow(top, bottom, 1, n, out, keep, [&](const std::uint32_t* t4, const std::uint32_t* b4, std::uint32_t* out4) {
    __m128i above[4], below[4];
    MixFour(t4, t4 + 1, weights, above);
    MixFour(b4, b4 + 1, weights, below);
    for (int k = 0; k < 4; ++k) {
      const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(above[k]), upper),
                                               _mm_mul_ps(_mm_cvtepi32_ps(below[k]), lower)),
                                    half);
      above[k] = _mm_cvttps_epi32(sum);
    }
    return RoundFour<kBits>(above, low, high, out4);
  });
}

// Texels x, x + step, … of texel row y, `count` of them, stepping one texel forward or backward: read
// in place where they run forward inside the texture, else into `out`.
template <Layout L, bool WrapU, bool WrapV>
const std::uint32_t* Texels(const D3DSurfaceMemory& texture, long x, int y, int count, bool backward,
                            std::uint32_t* out) {
  if (!backward) return Run<L, WrapU, WrapV>(texture, x, y, count, out);
  const std::uint32_t* forward = Run<L, WrapU, WrapV>(texture, x - count + 1, y, count, out);
  if (forward == out)
    std::reverse(out, out + count);
  else
    std::reverse_copy(forward, forward + count, out);
  return out;
}

// The row where it steps exactly one texel a pixel, forward or backward (a mirrored picture), and its
// fractions allow: its texels on the texel centres, or mixed by LerpRow or BilerpRow; null, having
// drawn nothing, otherwise. Backward, pixel i lies between texels x − i and x − i + 1: the texels run
// from the right one of the first pixel on, and each pixel weighs its second one, the left, by 1 − fu.
template <Layout L, bool WrapU, bool WrapV>
const std::uint32_t* SameScale(const D3DSurfaceMemory& texture, const FixedRow& row, int n, double slack,
                               std::uint32_t* out, D3DKeep& keep) {
  constexpr std::int64_t kOneStep = std::int64_t{1} << 32;
  constexpr std::uint32_t kLerpUnit = 1u << (32 - kLerpBits);  // 2^-14 in 2^-32
  constexpr std::uint32_t kGridUnit = 1u << (32 - kGridBits);  // 2^-8 in 2^-32
  const bool backward = row.stepU == -kOneStep;
  if ((row.stepU != kOneStep && !backward) || row.stepV != 0 || !(slack * kLerpOne < kLerpOne / 4)) return nullptr;
  const auto fu = static_cast<std::uint32_t>(row.u), fv = static_cast<std::uint32_t>(row.v);
  const long x = static_cast<long>(row.u >> 32), y = static_cast<long>(row.v >> 32);
  const int height = static_cast<int>(texture.height);
  const int top = Address<WrapV>(y, height), bottom = Address<WrapV>(y + 1, height);
  const bool across = fv == 0 || top == bottom;  // the lower row weighs nothing or is the same texels
  if (across && fu == 0) return Texels<L, WrapU, WrapV>(texture, x, top, n, backward, out);
  const bool both = !across && fu != 0;
  if (both ? fu % kGridUnit != 0 || fv % kGridUnit != 0 : (across ? fu : fv) % kLerpUnit != 0) return nullptr;
  thread_local std::vector<std::uint32_t> upper, lower;
  upper.resize(std::max<std::size_t>(upper.size(), static_cast<std::size_t>(n) + 1));
  lower.resize(std::max<std::size_t>(lower.size(), static_cast<std::size_t>(n) + 1));
  // Mixed across a row, each pixel takes texels i and i + 1 of a run one longer than the row.
  const bool mixedAcross = fu != 0;
  const long first = mixedAcross && backward ? x + 1 : x;
  const int count = mixedAcross ? n + 1 : n;
  const std::uint32_t* a = Texels<L, WrapU, WrapV>(texture, first, top, count, backward, upper.data());
  const int lerpMargin = static_cast<int>(slack * kLerpOne) + 1;
  if (across) {
    const std::uint32_t weight = fu / kLerpUnit;
    LerpRow(a, a + 1, backward ? kLerpOne - weight : weight, lerpMargin, n, out, keep);
    return out;
  }
  const std::uint32_t* b = Texels<L, WrapU, WrapV>(texture, first, bottom, count, backward, lower.data());
  if (both) {
    const std::uint32_t weight = fu / kGridUnit;
    BilerpRow(a, b, backward ? kGridOne - weight : weight, fv / kGridUnit,
              static_cast<int>(slack * kGridOne * kGridOne) + 1, n, out, keep);
  } else {
    LerpRow(a, b, fv / kLerpUnit, lerpMargin, n, out, keep);
  }
  return out;
}

template <Layout L, bool WrapU, bool WrapV>
const std::uint32_t* Linear(const D3DFetch& fetch, double u, double du, double v, double dv, int n,
                            std::uint32_t* out, D3DKeep& keep) {
  const D3DSurfaceMemory& texture = *fetch.texture;
  if (NearTexelCentres(fetch, u, du, v, dv, n)) return Run<L, WrapU, WrapV>(texture, D3DFloor(u), D3DFloor(v), n, out);
  FixedRow row;
  if (!ToFixed(u - 0.5, du, v - 0.5, dv, n, row)) {
    for (int i = 0; i < n; ++i) keep.Drop(i);
    return out;
  }
  // A channel rounds as the general path's does unless it lies this near a half.
  const double slack = 1100.0 * (fetch.error + (n + 1) / kOne) + 1e-9;
  if (const std::uint32_t* same = SameScale<L, WrapU, WrapV>(texture, row, n, slack, out, keep)) return same;
  Filter<L, WrapU, WrapV>(texture, row, n, slack, fetch.clear_colour_unseen, out, keep);
  return out;
}

template <Layout L, bool WrapU, bool WrapV>
D3DFetchRoutine ChooseFilter(bool linear) {
  return linear ? Linear<L, WrapU, WrapV> : Point<L, WrapU, WrapV>;
}

template <Layout L>
D3DFetchRoutine ChooseAddress(bool linear, bool wrapU, bool wrapV) {
  if (wrapU) return wrapV ? ChooseFilter<L, true, true>(linear) : ChooseFilter<L, true, false>(linear);
  return wrapV ? ChooseFilter<L, false, true>(linear) : ChooseFilter<L, false, false>(linear);
}

}  // namespace

void D3DPrefetchRow(const D3DFetch& fetch, double u, double du, double v, double dv, int n) {
  const D3DSurfaceMemory& texture = *fetch.texture;
  const double lastU = u + du * (n - 1), lastV = v + dv * (n - 1);
  const double left = std::min(u, lastU), right = std::max(u, lastU);
  const double top = std::min(v, lastV), bottom = std::max(v, lastV);
  // Written so that coordinates that are not finite ask for nothing.
  if (!(left >= 0 && right < texture.width && top >= 0 && bottom < texture.height)) return;
  const auto y = static_cast<std::uint32_t>(top);
  const std::ptrdiff_t size = D3DBytesPerPixel(texture.format);
  if (static_cast<std::uint32_t>(bottom) != y || size == 0) return;
  constexpr std::ptrdiff_t kLine = 64;
  const std::ptrdiff_t end = (static_cast<std::ptrdiff_t>(right) + 1) * size;  // bytes into the row
  const char* row = reinterpret_cast<const char*>(texture.Row(y));
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(left) * size; at < end; at += kLine)
    _mm_prefetch(row + at, _MM_HINT_T0);
  _mm_prefetch(row + end - 1, _MM_HINT_T0);
}

D3DFetchRoutine D3DChooseFetch(D3DFORMAT format, bool linear, std::uint32_t addressU, std::uint32_t addressV) {
  auto known = [](std::uint32_t mode) { return mode == D3DTADDRESS_WRAP || mode == D3DTADDRESS_CLAMP; };
  if (!known(addressU) || !known(addressV)) return nullptr;
  const bool wrapU = addressU == D3DTADDRESS_WRAP, wrapV = addressV == D3DTADDRESS_WRAP;
  switch (format) {
    case D3DFMT_A8R8G8B8: return ChooseAddress<Layout::argb>(linear, wrapU, wrapV);
    case D3DFMT_X8R8G8B8: return ChooseAddress<Layout::xrgb>(linear, wrapU, wrapV);
    default: return ChooseAddress<Layout::other>(linear, wrapU, wrapV);
  }
}

}  // namespace platform
