// Stretched blits of in-memory images: clipping and the nearest-pixel stretch.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// Cuts the destination to the clip and takes the matching share off the source, which stays
// fractional. A source 100 wide drawn 200 wide at x = 0, with the first 50 columns clipped away,
// keeps 75 source columns starting at 25; mirrored, it keeps 75 starting at 0.
bool ClipStretchTo(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, bool mirror, DRect& clippedSrc,
                   Rect& clippedDest) {
  clippedDest = destRect.Intersection(clipRect);
  const double sx = static_cast<double>(srcRect.width) / destRect.width;
  const double sy = static_cast<double>(srcRect.height) / destRect.height;
  // In a mirrored blit the source's left edge lands on the destination's right, so the part cut
  // off on the right decides where the source starts.
  const double cutLeft = mirror ? (static_cast<double>(destRect.x) + destRect.width) - (static_cast<double>(clippedDest.x) + clippedDest.width)
                                : static_cast<double>(clippedDest.x) - destRect.x;
  clippedSrc = DRect(cutLeft * sx + srcRect.x, (static_cast<double>(clippedDest.y) - destRect.y) * sy + srcRect.y,
                     sx * (static_cast<double>(clippedDest.width) - destRect.width) + srcRect.width,
                     sy * (static_cast<double>(clippedDest.height) - destRect.height) + srcRect.height);
  return clippedSrc.width > 0 && clippedSrc.height > 0;
}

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
  // This cut comes before the scales are worked out, so whatever is left of the source is spread
  // over the whole of destRect.
  src = src.Intersection(Rect(0, 0, image->mWidth, image->mHeight));
  DRect clippedSrc;
  Rect clippedDest;
  // The clipped destination is tested as well because rounding can leave an empty one with a tiny
  // positive source width, as with a source 1 wide and a destination 49 wide. The steps in
  // StretchBltFast divide by these sizes.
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
    // Source pixels per destination pixel: 3 source columns over 6 destination columns step by 0.5
    // and pick columns 0, 0, 1, 1, 2, 2.
    const double stepX = srcRect.width / destRect.width, stepY = srcRect.height / destRect.height;
    // Source columns accumulate step by step, as they always did; held inside
    // the source against rounding.
    std::vector<int> columns(destRect.width);
    double sourceX = srcRect.x;
    // The column choice is the same for every row, so it is worked out once and reused.
    for (int& column : columns) {
      column = std::clamp(TruncateToInt(sourceX), 0, source->mWidth - 1);
      sourceX += stepX;
    }
    std::uint32_t* bits = GetBits();
    double sourceY = srcRect.y;
    for (int i = 0; i < destRect.height; ++i, sourceY += stepY) {
      const std::uint32_t* row =
          texels + static_cast<std::size_t>(std::clamp(TruncateToInt(sourceY), 0, source->mHeight - 1)) * source->mWidth;
      // StretchBlt has already clipped destRect to this image, so the row and its columns need no
      // test here.
      std::uint32_t* d = bits + static_cast<std::size_t>(destRect.y + i) * mWidth + destRect.x;
      for (int j = 0; j < destRect.width; ++j) {
        const std::uint32_t t = row[columns[j]];
        // Texels of alpha 0 leave the destination as it is; the others are blended by their own
        // alpha.
        if ((t >> 24) != 0) d[j] = BlendSplit(d[j], t, t >> 24);
      }
    }
  }
  NoteBitsChanged();
}

}  // namespace Kite
