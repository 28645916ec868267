/*
 * Base behaviour of a picture without pixels of its own: most drawing slots do nothing, and the
 * outline, span and glyph slots break their work down into FillRect or Blt. Pixel access passes
 * through links: DoLock moves the rectangle into each parent's coordinates until it reaches an
 * image without a link, whose do_lock may fill the Lock. DoUnlock retraces the same chain, so
 * links must stay unchanged while a Lock lives.
 */
#include "engine/Image.hpp"

#include <algorithm>
#include <span>

#include "corva/ProfileScope.hpp"
#include "engine/ImageHost.hpp"

namespace Kite {

// mBits may still be null afterwards, so callers test it before touching pixels.
Image::Lock::Lock(Image* image, const Rect& rect, int mode) : mImage(image), mMode(mode) {
  image->DoLock(*this, rect, mode);
}

Image::Lock::~Lock() {
  if (mBits != nullptr) mImage->DoUnlock(*this);
}

Image::Image() = default;

// mOwnsLink is left at false, so the parent is released once, by the original, and not again by
// each copy. The animation is copied deeply because each image owns its own.
Image::Image(const Image& other)
    : mLinkedImage(other.mLinkedImage),
      mLinkRect(other.mLinkRect),
      mFilePath(other.mFilePath),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr),
      mGraphics(other.mGraphics) {}

Image::~Image() {
  if (mLinkedImage != nullptr && mOwnsLink && gImageHost != nullptr) gImageHost->ReleaseImageLink(mLinkedImage);
}

// Cels count row by row. In a 200 by 100 image of 4 columns and 2 rows, cel 5 gives (50, 50, 50,
// 50). The grid test comes first because the cel sizes divide by the counts.
Rect Image::GetCelRect(int cel) const {
  if (mNumCols <= 0 || mNumRows <= 0) return Rect();
  const int celWidth = GetCelWidth();
  const int celHeight = GetCelHeight();
  return Rect(celWidth * (cel % mNumCols), celHeight * (cel / mNumCols), celWidth, celHeight);
}

void Image::CopyAttributes(const Image& other) {
  mNumRows = other.mNumRows;
  mNumCols = other.mNumCols;
  mAnimInfo = other.mAnimInfo ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr;
}

// Ownership is not touched here: mOwnsLink has to be set separately if the parent is to be
// released with this image.
void Image::SetLink(Image* parent, const Rect& rect) {
  mLinkedImage = parent;
  mLinkRect = rect;
  mWidth = rect.width;
  mHeight = rect.height;
}

// Each link adds its offset: pixel (1, 2) through a link at (10, 20) becomes (11, 22) in the
// parent. No bounds are tested on the way, only the final image can do so.
Color Image::get_pixel(int x, int y) {
  corva::ProfileScope scope("Image:get_pixel");
  Image* image = this;
  while (image->mLinkedImage != nullptr) {
    x += image->mLinkRect.x;
    y += image->mLinkRect.y;
    image = image->mLinkedImage;
  }
  return image->do_get_pixel(x, y);
}

void Image::DoLock(Lock& lock, const Rect& rect, int mode) {
  if (mLinkedImage == nullptr) {
    do_lock(lock, rect, mode);
    return;
  }
  mLinkedImage->DoLock(lock, Rect(rect.x + mLinkRect.x, rect.y + mLinkRect.y, rect.width, rect.height), mode);
}

void Image::DoUnlock(Lock& lock) {
  if (mLinkedImage != nullptr)
    mLinkedImage->DoUnlock(lock);
  else
    do_unlock(lock);
}

bool Image::FillPolygon(const Point*, int, const Rect*, const Color&, int, int, int, bool) { return false; }

// Leaves mBits null, which makes ~Lock skip the unlock and do_get_pixel answer transparent black.
void Image::do_lock(Lock&, const Rect&, int) {}

void Image::do_unlock(Lock&) {}

// A pixel outside the image, or of an image whose class fills no locks, reads as
// transparent black.
Color Image::do_get_pixel(int x, int y) {
  corva::ProfileScope scope("Image:do_get_pixel");
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color(0u);
  // The locked area is up to 2 by 2 pixels, cut to 1 at the right and bottom edges; only its first
  // pixel is read.
  const Lock lock(this, Rect(x, y, std::min(2, mWidth - x), std::min(2, mHeight - y)), 1);
  return lock.mBits != nullptr ? Color(*lock.mBits) : Color(0u);
}

void Image::FillRect(const Rect&, const Color&, int) {}

// The sides start one row below the top and stop above the bottom, so corners are not blended
// twice. A height of 5 gives rows 0 and 5 plus sides over rows 1 to 4.
void Image::DrawRect(const Rect& rect, const Color& color, int drawMode) {
  FillRect(Rect(rect.x, rect.y, rect.width + 1, 1), color, drawMode);
  FillRect(Rect(rect.x, rect.y + rect.height, rect.width + 1, 1), color, drawMode);
  FillRect(Rect(rect.x, rect.y + 1, 1, rect.height - 1), color, drawMode);
  FillRect(Rect(rect.x + rect.width, rect.y + 1, 1, rect.height - 1), color, drawMode);
}

void Image::EraseRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineSmooth(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode) {
  for (int i = 0; i < count; ++i) FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillSpansCoverage(const Span*, int, const Color&, int, const std::uint8_t*, int, int, int, int) {}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect,
                      const Color& color, int drawMode) {
  for (const GlyphBlit& glyph : std::span(glyphs, count)) {
    const Rect out = Rect(glyph.x, glyph.y, glyph.src.width, glyph.src.height).Intersection(clipRect);
    if (out.width <= 0 || out.height <= 0) continue;
    // What the clip cuts off the left or top is skipped in the source too: a glyph at x 5 clipped
    // at 8 starts 3 pixels further into its source.
    Blt(source, out.x, out.y,
        Rect(glyph.src.x + out.x - glyph.x, glyph.src.y + out.y - glyph.y, out.width, out.height), color, drawMode);
  }
}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}

void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool) {}

void Image::BltTriangleList3D(Image*, const RenderChunk3D*, int, const Rect&, const Color&, int, float, float, bool) {}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::MirrorStretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::Create(int, int) {}

void Image::begin_draw() {}

void Image::end_draw() {}

Image& Image::Discard() {
  static Image discard;
  return discard;
}

}  // namespace Kite
