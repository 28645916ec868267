// Software fills and lines of in-memory images. Every rectangle, span and line
// is cut to the image before a pixel is touched, whatever the caller passes.
#include <cmath>
#include <utility>

#include "engine/Graphics.hpp"
#include "engine/LineWalk.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/PixelRows.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// Calls paint(row, width) for every row of the rectangle, which lies inside the image.
template <class Paint>
void ForEachRow(std::uint32_t* bits, int pitch, const Rect& rect, Paint paint) {
  // The row offset is computed in std::size_t, so y * pitch can't overflow int on a large image;
  // pitch counts pixels, not bytes. A rectangle of zero height paints nothing.
  for (int y = rect.y; y < rect.y + rect.height; ++y) paint(bits + static_cast<std::size_t>(y) * pitch + rect.x, rect.width);
}

// Calls paint(pixel) for every pixel of the rectangle.
template <class Paint>
void ForEachPixel(std::uint32_t* bits, int pitch, const Rect& rect, Paint paint) {
  ForEachRow(bits, pitch, rect, [&paint](std::uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) paint(row[x]);
  });
}

// A channel of an opaque line colour: c × 255 / 256 rounded, so 255 becomes 254.
std::uint32_t LineChannels(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  // Each channel is multiplied in its own position and masked after the shift, so rounding never
  // spills into a neighbour. The largest red term, 255 * 0xFF0000 + 0x7F8000, still fits 32 bits.
  // A channel of 128 gives (128 * 255 + 127) >> 8 = 127.
  return 0xFF000000 | ((r * 0xFF0000 + 0x7F8000) >> 8 & 0xFF0000) | ((g * 0xFF00 + 0x7F80) >> 8 & 0xFF00) |
         ((b * 0xFF + 0x7F) >> 8 & 0xFF);
}

std::uint32_t Channel(int component) { return static_cast<std::uint32_t>(component); }

}  // namespace

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
  const Rect area = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  // An empty intersection returns before the bits are fetched, so the image isn't marked as
  // changed.
  if (area.width <= 0 || area.height <= 0) return;
  std::uint32_t* bits = GetBits();
  const std::uint32_t s = color.ToARGB();
  if (color.alpha == 255) {
    ForEachRow(bits, mWidth, area, [s](std::uint32_t* row, int width) { FillPixels(row, width, s); });
  } else if (color.alpha >= 0 && color.alpha < 255) {
    ForEachRow(bits, mWidth, area, [s](std::uint32_t* row, int width) { BlendColourPixels(row, width, s); });
  } else {  // an alpha outside the byte
    // The alpha goes in separately as the full int, since the packed colour has only eight bits
    // for it.
    ForEachPixel(bits, mWidth, area, [&](std::uint32_t& d) { d = BlendExact(d, s, color.alpha); });
  }
  NoteBitsChanged();
}

void MemoryImage::EraseRect(const Rect& rect) {
  const Rect area = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (area.width <= 0 || area.height <= 0) return;
  // Erasing overwrites all four channels with 0 instead of blending, leaving transparent black.
  ForEachRow(GetBits(), mWidth, area, [](std::uint32_t* row, int width) { FillPixels(row, width, 0); });
  NoteBitsChanged();
}

// Each span is cut to the image and to the coverage map, so that no coverage
// byte is read from outside the map.
void MemoryImage::FillSpansCoverage(const Span* spans, int count, const Color& color, int, const std::uint8_t* coverage,
                                    int coverageX, int coverageY, int coverageRowLength, int coverageHeight) {
  std::uint32_t* bits = GetBits();
  const std::uint32_t s = color.ToARGB();
  const Rect map(coverageX, coverageY, coverageRowLength, coverageHeight);
  const Rect area = Rect(0, 0, mWidth, mHeight).Intersection(map);
  for (int i = 0; i < count; ++i) {
    // With a map starting at x = 10, a span at x = 5 of width 10 is cut to columns 10 to 14. The
    // weights pointer below starts from the cut span, so pixels and coverage stay in step.
    const Rect span = Rect(spans[i].x, spans[i].y, spans[i].width, 1).Intersection(area);
    if (span.width <= 0 || span.height <= 0) continue;
    std::uint32_t* row = bits + static_cast<std::size_t>(span.y) * mWidth + span.x;
    const std::uint8_t* weights =
        coverage + static_cast<std::size_t>(span.y - coverageY) * coverageRowLength + (span.x - coverageX);
    for (int x = 0; x < span.width; ++x) {
      // Adding 1 makes full coverage keep the whole alpha: (255 + 1) * 200 >> 8 = 200, while a
      // weight of 127 gives 100. Weight 0 yields 0 for any alpha up to 255, and the pixel is then
      // left alone.
      const std::int64_t a = ((weights[x] + 1) * std::int64_t{color.alpha}) >> 8;
      if (a > 0) row[x] = BlendExact(row[x], s, a);
    }
  }
  NoteBitsChanged();
}

void MemoryImage::ClearBits() {
  std::uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  // Rows lie back to back, mWidth pixels apart, so the whole image is cleared as one run.
  FillPixels(bits, static_cast<std::size_t>(mWidth) * mHeight, 0);
  NoteBitsChanged();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (!Finite(x1, y1, x2, y2) || !ClipLine(x1, y1, x2, y2, Rect(0, 0, mWidth, mHeight))) return;
  // Straight lines are fills, and so never additive.
  if (y1 == y2) {
    // Both end columns are included: x from 2.7 to 5.2 gives left 2 and width 5 - 2 + 1 = 4. A
    // single point also lands here, as a 1 × 1 fill.
    const int left = TruncateToInt(std::min(x1, x2));
    FillRect(Rect(left, TruncateToInt(y1), TruncateToInt(std::max(x1, x2)) - left + 1, TruncateToInt(y2 - y1 + 1.0)),
             color, drawMode);
    // FillRect has already noted the change.
    return;
  }
  if (x1 == x2) {
    const int top = TruncateToInt(std::min(y1, y2));
    FillRect(Rect(TruncateToInt(x1), top, TruncateToInt(x2 - x1 + 1.0), TruncateToInt(std::max(y1, y2)) - top + 1),
             color, drawMode);
    return;
  }
  std::uint32_t* bits = GetBits();
  auto at = [&](int x, int y) -> std::uint32_t& { return bits[static_cast<std::size_t>(y) * mWidth + x]; };
  const std::uint32_t cA = Channel(color.alpha);
  if (drawMode == 0 && color.alpha == 255) {
    const std::uint32_t line = LineChannels(Channel(color.red), Channel(color.green), Channel(color.blue));
    WalkLine(x1, y1, x2, y2, [&](int x, int y) { at(x, y) = line; });
  } else if (drawMode == 0) {
    // At alpha 128 a channel of 200 becomes (200 * 128 + 128) >> 8 = 100, and keep is 128, so a
    // destination channel of 100 contributes 50 and the sum is 150.
    auto scaled = [cA](int c) { return (Channel(c) * cA + 128) >> 8; };
    const std::uint32_t line = LineChannels(scaled(color.red), scaled(color.green), scaled(color.blue));
    const std::uint32_t keep = 256 - cA;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
      const std::uint32_t d = at(x, y);
      // For byte-sized components, the two rounded shares add up to at most 255, so plain addition
      // can't carry between channels. The destination's alpha is dropped; line supplies 0xFF, so
      // the pixel ends opaque.
      at(x, y) = ((((d & 0xFF0000) * keep + 0x7F8000) >> 8) & 0xFF0000) +
                 ((((d & 0xFF00) * keep + 0x7F80) >> 8) & 0xFF00) + ((((d & 0xFF) * keep + 0x7F) >> 8) & 0xFF) + line;
    });
  } else if (drawMode == 1) {
    // Scaled once before the walk, in signed 64 bits, so that components outside the byte don't
    // wrap.
    auto scaled = [&color](int c) { return std::int64_t{c} * color.alpha / 255; };
    const std::int64_t red = scaled(color.red), green = scaled(color.green), blue = scaled(color.blue);
    WalkLine(x1, y1, x2, y2,
             [&](int x, int y) { at(x, y) = AddSaturated(at(x, y), red, green, blue) | 0xFF000000; });
  }
  NoteBitsChanged();
}

// Two pixels per step weighted by a 16.16 error. The walk can drift a row or a
// column past its end point, so every pixel is tested against the image.
void MemoryImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (!Finite(x1, y1, x2, y2) || !ClipLine(x1, y1, x2, y2, Rect(0, 0, mWidth, mHeight))) return;
  // Handing straight lines over also keeps fdx and fdy from being zero in the divisions below.
  if (y1 == y2 || x1 == x2) {
    DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (drawMode == 0) {
    std::uint32_t* bits = GetBits();
    const std::uint32_t c = color.ToARGB();
    auto paint = [&](int x, int y, std::uint32_t weight) {
      if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
      // An alpha of 128 turns the full weight 255 into 255 * 129 >> 8 = 128.
      const std::int64_t a = color.alpha == 255 ? weight : (weight * (std::int64_t{color.alpha} + 1)) >> 8;
      std::uint32_t& d = bits[static_cast<std::size_t>(y) * mWidth + x];
      d = BlendExact(d, c, a);
    };
    int startX = TruncateToInt(x1), startY = TruncateToInt(y1), endX = TruncateToInt(x2), endY = TruncateToInt(y2);
    // The ends are ordered top to bottom, so y only ever rises and columnStep alone carries the
    // direction. The doubles are swapped too, because the slope and the starting error come from
    // them.
    if (startY > endY) {
      std::swap(startX, endX);
      std::swap(startY, endY);
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int n = endX - startX;
    const int m = endY - startY;
    double fdx = x2 - x1;
    const double fdy = y2 - y1;
    int columnStep = 1;
    if (n < 0) {
      n = -n;
      fdx = -fdx;
      columnStep = -1;
    }
    std::uint32_t e = static_cast<std::uint32_t>(std::abs(x1 - startX) * std::abs(y1 - startY) * 65536);
    // Captures e by reference, so each call sees the current error. At e = 0x8000 the main pixel
    // weighs 127 and its neighbour 128; the pair always totals 255.
    auto mainWeight = [&e] { return 255 - ((e >> 8) & 0xFF); };
    int x = startX, y = startY;
    paint(x, y, mainWeight());
    if (n >= m) {
      // For 10 columns across and 4 rows down the step is 26214. Starting from e = 0, the third
      // step reaches 78642, so y moves down and 13106 remains as the fraction.
      const auto step = static_cast<std::uint32_t>(TruncateToInt(fdy / fdx * 65536));
      for (int i = 0; i < n; ++i) {
        e += step;
        if (e >= 0x10000) {
          e &= 0xFFFF;
          ++y;
        }
        x += columnStep;
        paint(x, y, mainWeight());
        if (y != mHeight - 1) paint(x, y + 1, 255 - mainWeight());
      }
    } else {
      const auto step = static_cast<std::uint32_t>(TruncateToInt(fdx / fdy * 65536));
      for (int i = 0; i < m; ++i) {
        e += step;
        if (e >= 0x10000) {
          e &= 0xFFFF;
          x += columnStep;
        }
        ++y;
        paint(x, y, mainWeight());
        // In the steep case the error measures drift towards columnStep, so the second pixel lies
        // on that side, left or right.
        paint(x + columnStep, y, 255 - mainWeight());
      }
    }
  }
  NoteBitsChanged();
}

}  // namespace Kite
