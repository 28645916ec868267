// Rotated blits of in-memory images with bilinear sampling; also the
// fractional-position blit (angle 0). Columns step in 16.16 fixed point; each
// row's first and last column are worked out before its loop, which then tests
// no bounds.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/MemoryImage.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

constexpr std::int64_t kOne = 0x10000;

// One row's columns, start to end inclusive.
struct ColumnRange {
  std::int64_t start;
  std::int64_t end;
  bool Empty() const { return start > end; }
};

std::int64_t DivideTowardZero(std::int64_t a, std::int64_t b) { return a / b; }

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t CeilDivide(std::int64_t a, std::int64_t b) { return -FloorDivide(-a, b); }

// The span clipping of one axis: position r of the row's first column, step d,
// size n of the source along that axis, and the bound a falling position stops
// at. It keeps the columns whose samples stay clear of the source's far edge
// and, stepping forward, of its first column or row, as the blit always did.
void ClipAxis(std::int64_t r, std::int64_t d, std::int64_t n, std::int64_t fallingBound, ColumnRange& range) {
  if (d < 0) {
    if (r < 0) range.end = -1;
    range.start = std::max(range.start, DivideTowardZero((n << 16) - 0x27FFF - r, d));
    range.end = std::min(range.end, DivideTowardZero(fallingBound - r, d));
  } else if (d > 0) {
    if ((r >> 16) >= n - 1) range.end = -1;
    range.start = std::max(range.start, DivideTowardZero(0x10000 - r, d));
    range.end = std::min(range.end, DivideTowardZero((n << 16) - 0x17FFF - r, d));
  } else if (r < 0 || r >= (n - 1) << 16) {
    range.end = -1;
  }
}

// Keeps only the columns whose four texels lie inside the source:
// 0 <= r + k d < (n - 1) << 16.
void KeepSamplesInside(std::int64_t r, std::int64_t d, std::int64_t n, ColumnRange& range) {
  const std::int64_t last = ((n - 1) << 16) - 1;
  if (d > 0) {
    range.start = std::max(range.start, CeilDivide(-r, d));
    range.end = std::min(range.end, FloorDivide(last - r, d));
  } else if (d < 0) {
    range.start = std::max(range.start, CeilDivide(last - r, d));
    range.end = std::min(range.end, FloorDivide(-r, d));
  } else if (r < 0 || r > last) {
    range.end = -1;
  }
}

// The four bilinear weights of a sample, alpha included, and its channel sums.
struct Sample {
  std::uint32_t red = 0, green = 0, blue = 0, total = 0;
};

template <class Texel>
Sample SampleAt(const Texel& texel, std::int32_t u, std::int32_t v, std::uint32_t tintAlpha, bool tinted) {
  const int iu = u >> 16, iv = v >> 16;
  const std::uint32_t c00 = texel(iu, iv), c10 = texel(iu + 1, iv);
  const std::uint32_t c01 = texel(iu, iv + 1), c11 = texel(iu + 1, iv + 1);
  const std::uint32_t fu = (static_cast<std::uint32_t>(u) & 0xFFFE) + 1;
  const std::uint32_t fv = (static_cast<std::uint32_t>(v) & 0xFFFE) + 1;
  std::uint32_t w00 = ((c00 >> 24) * (((0x10000 - fu) * (0x10000 - fv)) >> 16)) >> 16;
  std::uint32_t w10 = ((c10 >> 24) * (((0x10000 - fv) * fu) >> 16)) >> 16;
  std::uint32_t w01 = ((c01 >> 24) * (((0x10000 - fu) * fv) >> 16)) >> 16;
  std::uint32_t w11 = ((c11 >> 24) * ((fu * fv) >> 16)) >> 16;
  if (tinted) {
    w00 = (w00 * tintAlpha) >> 8;
    w10 = (w10 * tintAlpha) >> 8;
    w01 = (w01 * tintAlpha) >> 8;
    w11 = (w11 * tintAlpha) >> 8;
  }
  Sample s;
  s.total = w00 + w10 + w01 + w11;
  s.red = (c00 & 0xFF0000) * w00 + (c10 & 0xFF0000) * w10 + (c01 & 0xFF0000) * w01 + (c11 & 0xFF0000) * w11;
  s.green = (c00 & 0xFF00) * w00 + (c10 & 0xFF00) * w10 + (c01 & 0xFF00) * w01 + (c11 & 0xFF00) * w11;
  s.blue = (c00 & 0xFF) * w00 + (c10 & 0xFF) * w10 + (c01 & 0xFF) * w01 + (c11 & 0xFF) * w11;
  return s;
}

// Normal mode: nearly opaque samples (total above 250) are stored opaque; the
// others are blended over the destination premultiplied by its alpha.
std::uint32_t StoreNormal(std::uint32_t d, const Sample& s, const Color& color, bool tinted) {
  std::uint32_t red, green, blue;
  if (tinted) {
    red = ((s.red >> 8) * (static_cast<std::uint32_t>(color.red) + 1)) & 0xFF000000;
    green = ((s.green & 0xFF0000) * (static_cast<std::uint32_t>(color.green) + 1)) & 0xFF000000;
    blue = ((s.blue & 0xFF00) * (static_cast<std::uint32_t>(color.blue) + 1)) & 0xFF0000;
    if (s.total > 250) return 0xFF000000 | red >> 8 | green >> 16 | blue >> 16;
  } else {
    red = s.red & 0xFF000000;
    green = s.green & 0xFF0000;
    blue = s.blue & 0xFF00;
    if (s.total > 250) return 0xFF000000 | red >> 8 | green >> 8 | blue >> 8;
  }
  const std::uint32_t dA = d >> 24, keep = 256 - s.total;
  const std::uint32_t dRed = ((d & 0xFF0000) * dA >> 8) & 0xFF0000;
  const std::uint32_t dGreen = ((d & 0xFF00) * dA >> 8) & 0xFF00;
  const std::uint32_t dBlue = ((d & 0xFF) * dA >> 8) & 0xFF;
  const std::uint32_t n = 256 - ((keep * (256 - dA)) >> 8);
  const std::uint32_t outRed = ((keep * dRed + red) / n) & 0xFF0000;
  const std::uint32_t outGreen = ((tinted ? (green >> 8) + keep * dGreen : keep * dGreen + green) / n) & 0xFF00;
  const std::uint32_t outBlue = ((tinted ? (blue >> 8) + keep * dBlue : keep * dBlue + blue) / n) & 0xFF;
  return (n - 1) << 24 | outRed | outGreen | outBlue;
}

// Additive mode: the destination's alpha stays.
std::uint32_t StoreAdditive(std::uint32_t d, const Sample& s, bool tinted, std::int64_t kR, std::int64_t kG,
                            std::int64_t kB) {
  if (!tinted) return AddSaturated(d, s.red >> 24, s.green >> 16, s.blue >> 8);
  return AddSaturated(d, (std::int64_t{s.red >> 24} * kR) >> 8, (std::int64_t{s.green} * kG) >> 24,
                      (std::int64_t{s.blue} * kB) >> 16);
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool RotatedBounds(float x, float y, const Rect& srcRect, const Rect& clipRect, double angle, float centerX,
                   float centerY, DRect& bounds) {
  const auto turn = static_cast<float>(angle);
  const float c = std::cos(turn), s = std::sin(turn);
  const auto w = static_cast<float>(srcRect.width), h = static_cast<float>(srcRect.height);
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
  for (const auto& corner : corners) {
    const float px = corner[0] - centerX, py = corner[1] - centerY;
    const float mappedX = centerX + px * c + py * s + x;
    const float mappedY = centerY + py * c - px * s + y;
    minX = std::min(minX, mappedX);
    maxX = std::max(maxX, mappedX);
    minY = std::min(minY, mappedY);
    maxY = std::max(maxY, mappedY);
  }
  bounds = DRect(minX, minY, double{maxX} - minX, double{maxY} - minY)
               .Intersection(DRect(clipRect.x, clipRect.y, clipRect.width, clipRect.height));
  return bounds.width > 0 && bounds.height > 0;
}

void MemoryImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, double angle, float centerX, float centerY) {
  Rect src = srcRect;
  MemoryImage* image = ResolveSource(source, src);
  if (image == nullptr || !AllFinite({x, y, angle, centerX, centerY})) return;
  // A source rectangle reaching past its image is cut to it, every remaining
  // texel keeping its place on the destination.
  const Rect inside = src.Intersection(Rect(0, 0, image->mWidth, image->mHeight));
  if (inside.width <= 0 || inside.height <= 0 || inside.width > 0x7FFF || inside.height > 0x7FFF) return;
  x += static_cast<float>(inside.x - src.x);
  y += static_cast<float>(inside.y - src.y);
  centerX -= static_cast<float>(inside.x - src.x);
  centerY -= static_cast<float>(inside.y - src.y);
  src = inside;

  DRect bounds;
  const Rect clip = clipRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (!RotatedBounds(x, y, src, clip, angle, centerX, centerY, bounds)) return;

  const double cosine = std::cos(angle), sine = std::sin(angle);
  const std::int64_t du = TruncateToInt(cosine * 65536), dv = TruncateToInt(sine * 65536);
  const std::int64_t width = src.width, height = src.height;
  const int left = TruncateToInt(bounds.x), top = TruncateToInt(bounds.y);
  const std::int64_t lastColumn = TruncateToInt(bounds.width - 1.0);
  const bool tinted = color != Color::White;
  const bool additive = drawMode != 0;
  const auto tintAlpha = static_cast<std::uint32_t>(color.alpha);
  auto scaled = [&color](int c) { return std::int64_t{c} * color.alpha / 255; };
  const std::int64_t kR = scaled(color.red), kG = scaled(color.green), kB = scaled(color.blue);

  SourceTexels texels(*image);
  auto texel = [&texels, &src](int u, int v) { return texels.At(src.x + u, src.y + v); };
  std::uint32_t* bits = GetBits();
  for (int r = 0; r < bounds.height; ++r) {
    const float dx = static_cast<float>(left) - centerX - x;
    const float dy = static_cast<float>(top + r) - centerY - y;
    const std::int64_t uRow = TruncateToInt((dx * cosine - dy * sine + centerX) * 65536);
    const std::int64_t vRow = TruncateToInt((dy * cosine + dx * sine + centerY) * 65536);
    ColumnRange columns{0, lastColumn};
    ClipAxis(uRow, du, width, 0x7FFF, columns);
    ClipAxis(vRow, dv, height, 0, columns);
    KeepSamplesInside(uRow, du, width, columns);
    KeepSamplesInside(vRow, dv, height, columns);
    if (columns.Empty()) continue;
    auto u = static_cast<std::int32_t>(uRow + columns.start * du);
    auto v = static_cast<std::int32_t>(vRow + columns.start * dv);
    std::uint32_t* d = bits + static_cast<std::size_t>(top + r) * mWidth + left + columns.start;
    for (std::int64_t k = columns.start; k <= columns.end; ++k, ++d) {
      const Sample s = SampleAt(texel, u, v, tintAlpha, tinted && !additive);
      u += static_cast<std::int32_t>(du);
      v += static_cast<std::int32_t>(dv);
      if (s.total == 0) continue;
      *d = additive ? StoreAdditive(*d, s, tinted, kR, kG, kB) : StoreNormal(*d, s, color, tinted);
    }
  }
  NoteBitsChanged();
}

}  // namespace Kite
