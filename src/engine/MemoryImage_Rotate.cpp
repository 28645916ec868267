// Rotated blits of in-memory images with bilinear sampling; also the
// fractional-position blit (angle 0). Columns step in 16.16 fixed point; each
// row's first and last column are worked out before its loop, which then tests
// no bounds.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/MemoryImage.hpp"
#include "engine/RotatedRows.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// Normal mode: nearly opaque samples (total above 250) are stored opaque; the
// others are blended over the destination premultiplied by its alpha.
std::uint32_t StoreNormal(std::uint32_t d, const Sample& s, const Color& color, bool tinted) {
  // The sample's channels sit at different heights: red in bits 24 to 31, green in 16 to 23, blue
  // in 8 to 15. The tint multiplication leaves green and blue eight bits higher than in the
  // untinted case, so the shifts further down differ between the two.
  std::uint32_t red, green, blue;
  if (tinted) {
    // Red is shifted down first so that the product fits in 32 bits. A tint of 127 multiplies by
    // 128, which turns a red of 200 into 100.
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
  // One more than the resulting alpha, and also the divisor that undoes the premultiplication.
  // Over a destination of alpha 0, a total of 128 gives n = 128: a premultiplied red of 100 is
  // stored as 200, with alpha 127. It stays at least 1 only because BltRotated skips samples whose
  // total is 0.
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
  // Each shift is the channel's own position plus 8 for the tint factor: a red of 200 with kR =
  // 128 adds 100. The products are 64-bit because green times its factor can exceed 32 bits.
  return AddSaturated(d, (std::int64_t{s.red >> 24} * kR) >> 8, (std::int64_t{s.green} * kG) >> 24,
                      (std::int64_t{s.blue} * kB) >> 16);
}


}  // namespace

// Turns the four corners about the centre, takes the box around them and cuts it to the clip. Only
// the size of srcRect counts, not its position. A 100 by 50 source turned a quarter about (50, 25)
// covers x + 25 to x + 75 and y - 25 to y + 75. The result is false when nothing is left inside
// the clip, but bounds is written either way.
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
  RotatedSetup r;
  // The clip is cut to this image first, since the span loop below writes without testing bounds.
  if (!SetUpRotation(source, x, y, srcRect, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), angle, centerX,
                     centerY, r))
    return;
  const bool tinted = color != Color::White;
  const bool additive = drawMode != 0;
  const auto tintAlpha = static_cast<std::uint32_t>(color.alpha);
  auto scaled = [&color](int c) { return std::int64_t{c} * color.alpha / 255; };
  // In additive mode the tint's alpha enters through these factors: red 200 with alpha 128 gives
  // 100. SampleAt gets its tint flag in normal mode only.
  const std::int64_t kR = scaled(color.red), kG = scaled(color.green), kB = scaled(color.blue);

  SourceTexels texels(*r.image);
  // u and v count from the corner of the source rectangle, not of the image.
  auto texel = [&texels, &r](int u, int v) { return texels.At(r.src.x + u, r.src.y + v); };
  std::uint32_t* bits = GetBits();
  ForEachRotatedSpan(r, angle, [&](int destX, int destY, std::int32_t u, std::int32_t v, std::int32_t du,
                                   std::int32_t dv, std::int64_t count) {
    std::uint32_t* d = bits + static_cast<std::size_t>(destY) * mWidth + destX;
    for (std::int64_t k = 0; k < count; ++k, ++d, u += du, v += dv) {
      const Sample s = SampleAt(texel, u, v, tintAlpha, tinted && !additive);
      // A sample without coverage changes nothing, and over a destination of alpha 0 it would make
      // StoreNormal divide by zero.
      if (s.total == 0) continue;
      *d = additive ? StoreAdditive(*d, s, tinted, kR, kG, kB) : StoreNormal(*d, s, color, tinted);
    }
  });
  NoteBitsChanged();
}

}  // namespace Kite
