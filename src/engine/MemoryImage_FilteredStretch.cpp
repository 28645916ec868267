// The filtered stretch of in-memory images: a separable two-pass filter, a box
// filter where it shrinks and a linear one where it enlarges.
//
// A horizontal cell is a texel channel weighted by at most 257 in all, so it
// fits 16 bits; a vertical value is a cell weighted by at most 256, of which
// only the top (value >> 16) is used. Enlarging, both passes run on 16-bit
// lanes, eight at a time; shrinking, the vertical sums accumulate in 32 bits.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// Four 16-bit values per cell (blue, green, red, alpha); cell 0 and the last
// cells are margins, destination column j is cell j + 1.
using CellRow = std::vector<std::uint16_t>;

// The stretch's geometry: the clipped destination (n × m pixels), the source
// rectangle, the extent of texels that reach the destination, and the
// horizontal weights, worked out once per blit.
struct Filter {
  double sx0, sy0, sw, sh;
  int n, m;
  int colStart, rowStart, count, rows;
  int sourceWidth;
  std::size_t cellCount;
  // Enlarging: cell i + 1 blends texels columns[i] and the next one, weighing
  // the left one by leftWeights[i] and the right one by 257 minus it.
  std::vector<int> columns;
  std::vector<std::array<std::int16_t, 8>> pairWeights;
  // Shrinking: extent column k adds into cell cells[k] (negative: nowhere) with
  // weights[k][0] and into the next cell with weights[k][1].
  std::vector<int> cells;
  std::vector<std::array<std::uint16_t, 2>> weights;

  bool EnlargesAcross() const { return n > sw; }
  bool EnlargesDown() const { return m > sh; }
};

void PrepareColumns(Filter& f) {
  if (f.EnlargesAcross()) {
    const double x = f.n == 1 ? f.sw / f.n : (f.sw - 1) / (f.n - 1);
    for (int i = 1; i <= f.n; ++i) {
      const double p = f.sx0 + (i - 1) * x;
      const auto left = static_cast<std::int16_t>((1 - (p - TruncateToInt(p))) * 257);
      f.columns.push_back(std::clamp(TruncateToInt(p), 0, f.sourceWidth - 1));
      const auto right = static_cast<std::int16_t>(257 - left);
      f.pairWeights.push_back({left, left, left, left, right, right, right, right});
    }
    return;
  }
  const double x = f.n / f.sw;
  const auto whole = static_cast<std::uint16_t>(x * 257);
  const int lastCell = static_cast<int>(f.cellCount) - 1;
  for (int k = 0; k < f.count; ++k) {
    const double left = k * x + (f.colStart - f.sx0) * x + 1, right = left + x;
    const int l = TruncateToInt(left), r = TruncateToInt(right);
    f.cells.push_back(l >= 0 && l <= lastCell ? l : -1);
    if (l == r)
      f.weights.push_back({whole, 0});
    else
      f.weights.push_back({static_cast<std::uint16_t>((r - left) * 257),
                           static_cast<std::uint16_t>(l + 1 <= lastCell ? (right - r) * 257 : 0)});
  }
}

// The horizontal pass of one source row.
void HorizontalPass(const Filter& f, const std::uint32_t* row, CellRow& cells) {
  if (f.EnlargesAcross()) {
    // Texels columns[i] and the next one, as one 64-bit load where both exist;
    // the last texel stands in for its own right neighbour.
    auto pair = [&](int i) {
      const int column = f.columns[i];
      return column + 1 < f.sourceWidth ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + column))
                                        : _mm_set1_epi32(static_cast<int>(row[column]));
    };
    auto weights = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.pairWeights[i].data())); };
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 2 <= f.n; i += 2) {  // two cells a round: their left halves and right halves added
      const __m128i first = _mm_mullo_epi16(_mm_unpacklo_epi8(pair(i), zero), weights(i));
      const __m128i second = _mm_mullo_epi16(_mm_unpacklo_epi8(pair(i + 1), zero), weights(i + 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&cells[4 * (i + 1)]),
                       _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)));
    }
    for (; i < f.n; ++i) {
      const __m128i weighted = _mm_mullo_epi16(_mm_unpacklo_epi8(pair(i), zero), weights(i));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&cells[4 * (i + 1)]),
                       _mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)));
    }
    return;
  }
  std::fill(cells.begin(), cells.end(), 0);
  for (int k = 0; k < f.count; ++k) {
    if (f.cells[k] < 0) continue;
    const std::uint32_t texel = row[f.colStart + k];
    std::uint16_t* cell = &cells[4 * f.cells[k]];
    for (int c = 0; c < 4; ++c) {
      const auto channel = static_cast<std::uint16_t>(texel >> (8 * c) & 0xFF);
      cell[c] = static_cast<std::uint16_t>(cell[c] + channel * f.weights[k][0]);
      cell[4 + c] = static_cast<std::uint16_t>(cell[4 + c] + channel * f.weights[k][1]);
    }
  }
}

// Enlarging down: the top 16 bits of upper × top + lower × (256 − top), lane by
// lane, the low halves' carry included.
void VerticalBlend(const CellRow& upper, const CellRow& lower, std::uint16_t top, CellRow& high) {
  const __m128i wt = _mm_set1_epi16(static_cast<short>(top)), wb = _mm_set1_epi16(static_cast<short>(256 - top));
  for (std::size_t i = 0; i < upper.size(); i += 8) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&upper[i]));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lower[i]));
    const __m128i lowU = _mm_mullo_epi16(u, wt), lowL = _mm_mullo_epi16(l, wb);
    const __m128i sum = _mm_add_epi16(lowU, lowL);
    const __m128i noCarry = _mm_cmpeq_epi16(sum, _mm_adds_epu16(lowU, lowL));
    const __m128i carry = _mm_andnot_si128(noCarry, _mm_set1_epi16(1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&high[i]),
                     _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(u, wt), _mm_mulhi_epu16(l, wb)), carry));
  }
}

// x ÷ 255 for 0 <= x <= 65025.
__m128i DivideBy255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

std::uint32_t ComposePixel(const std::uint16_t* h, std::uint32_t d, bool replace) {
  if (replace) return static_cast<std::uint32_t>(h[2]) << 16 | h[1] << 8 | h[0] | static_cast<std::uint32_t>(h[3]) << 24;
  if (h[3] == 0) return d;
  const std::uint32_t a = h[3], keep = 256 - a, dA = d >> 24;
  return (dA + (255 - dA) * a / 255) << 24 | (((d >> 16 & 0xFF) * keep >> 8) + (h[2] * a >> 8)) << 16 |
         (((d >> 8 & 0xFF) * keep >> 8) + (h[1] * a >> 8)) << 8 | (((d & 0xFF) * keep >> 8) + (h[0] * a >> 8));
}

// Two pixels blended by the alpha of their high values (none below 1). Over
// opaque pixels the result's alpha is 255 without working it out.
template <bool OpaquePixels>
__m128i BlendHigh(__m128i values, __m128i pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(values, 0xFF), 0xFF);
  const __m128i colours = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(pixels, _mm_sub_epi16(_mm_set1_epi16(256), a)), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(values, a), 8));
  __m128i alphas = pixels;
  if constexpr (!OpaquePixels)
    alphas = _mm_add_epi16(pixels, DivideBy255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), pixels), a)));
  const __m128i blended = _mm_or_si128(_mm_andnot_si128(alphaLane, colours), _mm_and_si128(alphaLane, alphas));
  const __m128i untouched = _mm_cmpeq_epi16(a, zero);
  return _mm_or_si128(_mm_and_si128(untouched, pixels), _mm_andnot_si128(untouched, blended));
}

// How a row of high values goes onto its pixels: replacing them (draw mode
// 3), blended over them, or blended over pixels known to be clear (0), which
// are then not read.
enum class Onto { replace, over, clear };

// A row of high values (each channel's vertical value >> 16) onto n pixels,
// four pixels at a time; four values of alpha 0 leave their pixels as they are.
template <Onto Mode>
void Compose(const CellRow& high, std::uint32_t* d, int n) {
  const std::uint16_t* h = &high[4];
  const __m128i zero = _mm_setzero_si128(), alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4 * j));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4 * j + 8));
    if constexpr (Mode == Onto::replace) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_packus_epi16(first, second));
    } else if constexpr (Mode == Onto::clear) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j),
                       _mm_packus_epi16(BlendHigh<false>(first, zero), BlendHigh<false>(second, zero)));
    } else {
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(first, second), alphaLanes), zero)) == 0xFFFF)
        continue;
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
      const __m128i low = _mm_unpacklo_epi8(pixels, zero), high = _mm_unpackhi_epi8(pixels, zero);
      const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphaBits), alphaBits)) == 0xFFFF;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j),
                       opaque ? _mm_packus_epi16(BlendHigh<true>(first, low), BlendHigh<true>(second, high))
                              : _mm_packus_epi16(BlendHigh<false>(first, low), BlendHigh<false>(second, high)));
    }
  }
  for (; j < n; ++j) d[j] = ComposePixel(h + 4 * j, Mode == Onto::clear ? 0 : d[j], Mode == Onto::replace);
}

void Compose(const CellRow& high, std::uint32_t* d, int n, bool replace) {
  replace ? Compose<Onto::replace>(high, d, n) : Compose<Onto::over>(high, d, n);
}

// The last two horizontal rows made. Rows are asked for in rising order, so the
// lower-numbered one is the one to replace.
class HorizontalRows {
 public:
  explicit HorizontalRows(std::size_t values) : rows_{CellRow(values), CellRow(values)} {}

  template <class Make>
  const CellRow& Get(int row, Make make) {
    for (int slot = 0; slot < 2; ++slot)
      if (index_[slot] == row) return rows_[slot];
    const int slot = index_[0] < index_[1] ? 0 : 1;
    make(rows_[slot]);
    index_[slot] = row;
    return rows_[slot];
  }

 private:
  CellRow rows_[2];
  int index_[2] = {-1, -1};
};

// The stretch's filter; false when the source part holds no texel.
bool MakeFilter(const MemoryImage& source, int n, int m, const DRect& srcRect, Filter& f) {
  f = Filter{srcRect.x, srcRect.y, srcRect.width, srcRect.height, n, m, 0, 0, 0, 0,
             source.mWidth, static_cast<std::size_t>(n) + 4, {}, {}, {}, {}};
  f.colStart = std::max(0, TruncateToInt(std::floor(f.sx0)));
  f.rowStart = std::max(0, TruncateToInt(std::floor(f.sy0)));
  f.count = std::min(TruncateToInt(std::ceil(f.sw + (f.sx0 - f.colStart))), source.mWidth - f.colStart);
  f.rows = std::min(TruncateToInt(std::ceil(f.sh + (f.sy0 - f.rowStart))), source.mHeight - f.rowStart);
  if (f.count <= 0 || f.rows <= 0) return false;
  PrepareColumns(f);
  return true;
}

// Hands each destination row i (1 to m), top to bottom, to emit(i, values)
// as soon as no further source row reaches it, so only a few rows of values
// are kept at a time.
template <class Emit>
void FilterRows(const Filter& f, MemoryImage& source, Emit emit) {
  SourceTexels texels(source);
  // Whole groups of eight lanes, and a spare cell past the last one.
  const std::size_t values = (4 * f.cellCount + 4 + 7) / 8 * 8;
  auto sourceRow = [&](int k) { return texels.Row(0, f.rowStart + k, source.mWidth); };
  CellRow high(values);

  if (f.EnlargesDown()) {
    // Each destination row from two horizontal rows, the last extent row
    // standing in for its own lower neighbour.
    const double y = f.m == 1 ? f.sh / f.m : (f.sh - 1) / (f.m - 1);
    HorizontalRows cache(values);
    for (int i = 1; i <= f.m; ++i) {
      const double q = (f.sy0 - TruncateToInt(f.sy0)) + (i - 1) * y;
      const int b = std::clamp(TruncateToInt(q), 0, f.rows - 1);
      const int below = std::min(b + 1, f.rows - 1);
      const CellRow& upper = cache.Get(b, [&](CellRow& cells) { HorizontalPass(f, sourceRow(b), cells); });
      const CellRow& lower = cache.Get(below, [&](CellRow& cells) { HorizontalPass(f, sourceRow(below), cells); });
      VerticalBlend(upper, lower, static_cast<std::uint16_t>((1 - (q - TruncateToInt(q))) * 256), high);
      emit(i, high);
    }
    return;
  }
  // Each extent row adds into rows t0 and t0 + 1 at most, and rows come in
  // order, so three rows of 32-bit sums serve.
  const double y = f.m / f.sh;
  const auto whole = static_cast<std::int32_t>(y * 256);
  std::array<std::vector<std::int32_t>, 3> pending;
  for (auto& row : pending) row.assign(values, 0);
  CellRow horizontal(values);
  int nextRow = 1;
  auto emitUpTo = [&](int last) {
    for (; nextRow <= std::min(last, f.m); ++nextRow) {
      std::vector<std::int32_t>& done = pending[nextRow % 3];
      for (std::size_t c = 0; c < values; ++c) high[c] = static_cast<std::uint16_t>(done[c] >> 16);
      emit(nextRow, high);
      std::fill(done.begin(), done.end(), 0);
    }
  };
  auto add = [&](int row, std::int32_t weight) {
    if (row < nextRow || row > f.m) return;  // margins
    std::vector<std::int32_t>& into = pending[row % 3];
    for (std::size_t c = 0; c < values; ++c) into[c] += horizontal[c] * weight;
  };
  for (int k = 0; k < f.rows; ++k) {
    const double top = y * k + (f.rowStart - f.sy0) * y + 1;
    const int t0 = TruncateToInt(std::floor(top)), t1 = TruncateToInt(std::floor(top + y));
    emitUpTo(t0 - 1);
    HorizontalPass(f, sourceRow(k), horizontal);
    if (t0 == t1) {
      add(t0, whole);
    } else {
      add(t0, static_cast<std::int32_t>((t1 - top) * 256));
      add(t1, static_cast<std::int32_t>((top + y - t1) * 256));
    }
  }
  emitUpTo(f.m);
}

}  // namespace

void MemoryImage::StretchBltFiltered(MemoryImage* source, const Rect& destRect, const DRect& srcRect, const Color&,
                                     int drawMode) {
  Filter f;
  if (!MakeFilter(*source, destRect.width, destRect.height, srcRect, f)) return;
  std::uint32_t* bits = GetBits();
  const bool replace = drawMode == 3;
  FilterRows(f, *source, [&](int i, const CellRow& high) {
    Compose(high, bits + static_cast<std::size_t>(destRect.y + i - 1) * mWidth + destRect.x, f.n, replace);
  });
  NoteBitsChanged();
}

void StretchFilteredRows(MemoryImage& source, int width, int height, const DRect& srcRect,
                         const std::function<void(int, const std::uint32_t*)>& row) {
  Filter f;
  if (!MakeFilter(source, width, height, srcRect, f)) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width));
  FilterRows(f, source, [&](int i, const CellRow& high) {
    Compose<Onto::clear>(high, pixels.data(), f.n);
    row(i - 1, pixels.data());
  });
}

}  // namespace Kite
