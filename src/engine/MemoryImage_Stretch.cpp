// Stretched blits of in-memory images: nearest-pixel and the two-pass
// filtered stretch (a box filter when shrinking, linear when enlarging).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

bool ClipStretchTo(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, bool mirror, DRect& clippedSrc,
                   Rect& clippedDest) {
  clippedDest = destRect.Intersection(clipRect);
  const double sx = static_cast<double>(srcRect.width) / destRect.width;
  const double sy = static_cast<double>(srcRect.height) / destRect.height;
  const double cutLeft = mirror ? (static_cast<double>(destRect.x) + destRect.width) - (static_cast<double>(clippedDest.x) + clippedDest.width)
                                : static_cast<double>(clippedDest.x) - destRect.x;
  clippedSrc = DRect(cutLeft * sx + srcRect.x, (static_cast<double>(clippedDest.y) - destRect.y) * sy + srcRect.y,
                     sx * (static_cast<double>(clippedDest.width) - destRect.width) + srcRect.width,
                     sy * (static_cast<double>(clippedDest.height) - destRect.height) + srcRect.height);
  return clippedSrc.width > 0 && clippedSrc.height > 0;
}

// Accumulators of one row of cells, four per cell: blue, green, red, alpha.
using Cell = std::array<std::int32_t, 4>;
using CellRow = std::vector<Cell>;

void AddWeighted(Cell& cell, std::uint32_t texel, std::int32_t weight) {
  cell[0] += static_cast<std::int32_t>(texel & 0xFF) * weight;
  cell[1] += static_cast<std::int32_t>(texel >> 8 & 0xFF) * weight;
  cell[2] += static_cast<std::int32_t>(texel >> 16 & 0xFF) * weight;
  cell[3] += static_cast<std::int32_t>(texel >> 24) * weight;
}

void AddWeighted(Cell& cell, const Cell& from, std::int32_t weight) {
  for (int c = 0; c < 4; ++c) cell[c] += from[c] * weight;
}

// The filtered stretch's geometry: the clipped destination (n × m pixels) and
// the extent of source texels that reach it.
struct Stretch {
  double sx0, sy0, sw, sh;
  int n, m;
  int colStart, rowStart, count, rows;
  int sourceWidth;
};

// The horizontal pass of one source row: n destination columns in cells 1 … n
// (cell 0 and the last cells are margins).
void HorizontalPass(const Stretch& g, const std::uint32_t* row, CellRow& cells) {
  std::fill(cells.begin(), cells.end(), Cell{});
  const int lastCell = static_cast<int>(cells.size()) - 1;
  if (g.n <= g.sw) {
    const double x = g.n / g.sw;
    const auto whole = static_cast<std::int32_t>(x * 257);
    for (int k = 0; k < g.count; ++k) {
      const std::uint32_t texel = row[g.colStart + k];
      const double left = k * x + (g.colStart - g.sx0) * x + 1, right = left + x;
      const int l = TruncateToInt(left), r = TruncateToInt(right);
      if (l < 0 || l > lastCell) continue;
      if (l == r) {
        AddWeighted(cells[l], texel, whole);
        continue;
      }
      AddWeighted(cells[l], texel, static_cast<std::int32_t>((r - left) * 257));
      if (l + 1 <= lastCell) AddWeighted(cells[l + 1], texel, static_cast<std::int32_t>((right - r) * 257));
    }
    return;
  }
  const double x = g.n == 1 ? g.sw / g.n : (g.sw - 1) / (g.n - 1);
  for (int i = 1; i <= g.n; ++i) {
    const double p = g.sx0 + (i - 1) * x;
    const int column = std::clamp(TruncateToInt(p), 0, g.sourceWidth - 1);
    const auto leftWeight = static_cast<std::int32_t>((1 - (p - TruncateToInt(p))) * 257);
    AddWeighted(cells[i], row[column], leftWeight);
    AddWeighted(cells[i], row[std::min(column + 1, g.sourceWidth - 1)], 257 - leftWeight);
  }
}

// A finished row of vertical accumulators onto destination row i (1 … m).
void Compose(const Stretch& g, const CellRow& cells, std::uint32_t* d, bool replace) {
  for (int j = 0; j < g.n; ++j, ++d) {
    const Cell& c = cells[j + 1];
    const auto blue = static_cast<std::uint32_t>(c[0]), green = static_cast<std::uint32_t>(c[1]);
    const auto red = static_cast<std::uint32_t>(c[2]), alpha = static_cast<std::uint32_t>(c[3]);
    if (replace) {
      *d = (red & 0xFFFF0000) | (green >> 16) << 8 | (blue >> 16) | (alpha >> 16) << 24;
      continue;
    }
    if (alpha <= 0xFFFF) continue;
    const std::uint32_t a = alpha >> 16, keep = 256 - a, p = *d, dA = p >> 24;
    const std::uint32_t resultAlpha = static_cast<std::uint32_t>(dA + (255 - std::int64_t{dA}) * a / 255);
    *d = resultAlpha << 24 | (((p >> 16 & 0xFF) * keep >> 8) + ((red >> 16) * a >> 8)) << 16 |
         (((p >> 8 & 0xFF) * keep >> 8) + ((green >> 16) * a >> 8)) << 8 |
         (((p & 0xFF) * keep >> 8) + ((blue >> 16) * a >> 8));
  }
}

// The last two horizontal rows made. Rows are asked for in rising order, so the
// lower-numbered one is the one to replace.
class HorizontalRows {
 public:
  explicit HorizontalRows(std::size_t cellCount) : rows_{CellRow(cellCount), CellRow(cellCount)} {}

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

}  // namespace

bool ClipStretch(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DRect& clippedSrc,
                 Rect& clippedDest) {
  return ClipStretchTo(srcRect, clipRect, destRect, false, clippedSrc, clippedDest);
}

bool ClipStretchMirror(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DRect& clippedSrc,
                       Rect& clippedDest) {
  return ClipStretchTo(srcRect, clipRect, destRect, true, clippedSrc, clippedDest);
}

// The source rectangle is cut to its image and the clip to this one, so no
// sample is read or pixel written outside either.
void MemoryImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, bool fast) {
  Rect src = srcRect;
  MemoryImage* image = ResolveSource(source, src);
  if (image == nullptr) return;
  src = src.Intersection(Rect(0, 0, image->mWidth, image->mHeight));
  DRect clippedSrc;
  Rect clippedDest;
  if (src.width <= 0 || src.height <= 0 ||
      !ClipStretch(src, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, clippedSrc, clippedDest) ||
      clippedDest.width <= 0 || clippedDest.height <= 0)
    return;
  if (fast)
    StretchBltFast(image, clippedDest, clippedSrc, color);
  else
    StretchBltFiltered(image, clippedDest, clippedSrc, color, drawMode);
}

void MemoryImage::StretchBltFast(MemoryImage* source, const Rect& destRect, const DRect& srcRect,
                                 const Color& color) {
  if (color == Color::White) {
    const std::uint32_t* texels = source->GetBits();
    const double stepX = srcRect.width / destRect.width, stepY = srcRect.height / destRect.height;
    // Source columns accumulate step by step, as they always did; held inside
    // the source against rounding.
    std::vector<int> columns(destRect.width);
    double sourceX = srcRect.x;
    for (int& column : columns) {
      column = std::clamp(TruncateToInt(sourceX), 0, source->mWidth - 1);
      sourceX += stepX;
    }
    std::uint32_t* bits = GetBits();
    double sourceY = srcRect.y;
    for (int i = 0; i < destRect.height; ++i, sourceY += stepY) {
      const std::uint32_t* row =
          texels + static_cast<std::size_t>(std::clamp(TruncateToInt(sourceY), 0, source->mHeight - 1)) * source->mWidth;
      std::uint32_t* d = bits + static_cast<std::size_t>(destRect.y + i) * mWidth + destRect.x;
      for (int j = 0; j < destRect.width; ++j) {
        const std::uint32_t t = row[columns[j]];
        if ((t >> 24) != 0) d[j] = BlendSplit(d[j], t, t >> 24);
      }
    }
  }
  NoteBitsChanged();
}

// Two separable passes over integer accumulators; a destination row is
// composed as soon as no further source row reaches it, so only a few rows of
// accumulators are kept at a time.
void MemoryImage::StretchBltFiltered(MemoryImage* source, const Rect& destRect, const DRect& srcRect, const Color&,
                                     int drawMode) {
  Stretch g{srcRect.x, srcRect.y, srcRect.width, srcRect.height, destRect.width, destRect.height, 0, 0, 0, 0,
            source->mWidth};
  g.colStart = std::max(0, TruncateToInt(std::floor(g.sx0)));
  g.rowStart = std::max(0, TruncateToInt(std::floor(g.sy0)));
  g.count = std::min(TruncateToInt(std::ceil(g.sw + (g.sx0 - g.colStart))), source->mWidth - g.colStart);
  g.rows = std::min(TruncateToInt(std::ceil(g.sh + (g.sy0 - g.rowStart))), source->mHeight - g.rowStart);
  if (g.count <= 0 || g.rows <= 0) return;

  SourceTexels texels(*source);
  std::uint32_t* bits = GetBits();
  const bool replace = drawMode == 3;
  const std::size_t cellCount = static_cast<std::size_t>(g.n) + 4;
  auto sourceRow = [&](int k) { return texels.Row(0, g.rowStart + k, source->mWidth); };
  auto destRow = [&](int i) { return bits + static_cast<std::size_t>(destRect.y + i - 1) * mWidth + destRect.x; };
  CellRow vertical(cellCount);

  if (g.m > g.sh) {
    // Enlarging: each destination row from two horizontal rows, the last
    // extent row standing in for its own lower neighbour.
    const double y = g.m == 1 ? g.sh / g.m : (g.sh - 1) / (g.m - 1);
    HorizontalRows cache(cellCount);
    for (int i = 1; i <= g.m; ++i) {
      const double q = (g.sy0 - TruncateToInt(g.sy0)) + (i - 1) * y;
      const int b = std::clamp(TruncateToInt(q), 0, g.rows - 1);
      const CellRow& upper = cache.Get(b, [&](CellRow& cells) { HorizontalPass(g, sourceRow(b), cells); });
      const int below = std::min(b + 1, g.rows - 1);
      const CellRow& lower = cache.Get(below, [&](CellRow& cells) { HorizontalPass(g, sourceRow(below), cells); });
      const auto topWeight = static_cast<std::int32_t>((1 - (q - TruncateToInt(q))) * 256);
      std::fill(vertical.begin(), vertical.end(), Cell{});
      for (std::size_t j = 0; j < cellCount; ++j) {
        AddWeighted(vertical[j], upper[j], topWeight);
        AddWeighted(vertical[j], lower[j], 256 - topWeight);
      }
      Compose(g, vertical, destRow(i), replace);
    }
  } else {
    // Shrinking: each extent row adds into rows t0 and t0 + 1 at most, and
    // rows come in order, so three rows of accumulators serve.
    const double y = g.m / g.sh;
    const auto whole = static_cast<std::int32_t>(y * 256);
    std::array<CellRow, 3> pending{CellRow(cellCount), CellRow(cellCount), CellRow(cellCount)};
    CellRow horizontal(cellCount);
    int nextRow = 1;
    auto emitUpTo = [&](int last) {
      for (; nextRow <= std::min(last, g.m); ++nextRow) {
        CellRow& done = pending[nextRow % 3];
        Compose(g, done, destRow(nextRow), replace);
        std::fill(done.begin(), done.end(), Cell{});
      }
    };
    auto add = [&](int row, std::int32_t weight) {
      if (row < nextRow || row > g.m) return;  // margins
      CellRow& into = pending[row % 3];
      for (std::size_t j = 0; j < cellCount; ++j) AddWeighted(into[j], horizontal[j], weight);
    };
    for (int k = 0; k < g.rows; ++k) {
      const double top = y * k + (g.rowStart - g.sy0) * y + 1;
      const int t0 = TruncateToInt(std::floor(top)), t1 = TruncateToInt(std::floor(top + y));
      emitUpTo(t0 - 1);
      HorizontalPass(g, sourceRow(k), horizontal);
      if (t0 == t1) {
        add(t0, whole);
      } else {
        add(t0, static_cast<std::int32_t>((t1 - top) * 256));
        add(t1, static_cast<std::int32_t>((top + y - t1) * 256));
      }
    }
    emitUpTo(g.m);
  }
  NoteBitsChanged();
}

}  // namespace Kite
