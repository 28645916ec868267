// The drawing calls of Graphics: translate, clip or hand the clip on, pick the
// colour, bind, and call one slot of the destination.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/Transform.hpp"

namespace Kite {

namespace {

// Moves the rectangle into the linked parent and draws from there; one level
// here, the slots resolve any further ones.
void ResolveLink(Image*& image, Rect& rect) {
  // With a link rectangle at (100, 40), a source at (3, 5) becomes (103, 45) in the parent. The
  // size stays, but image now names the parent, so a check against the linked picture's own bounds
  // has to come before this call.
  if (image->mLinkedImage == nullptr) return;
  rect.x = SaturatingAdd(rect.x, image->mLinkRect.x);
  rect.y = SaturatingAdd(rect.y, image->mLinkRect.y);
  image = image->mLinkedImage;
}

Rect WholeImage(const Image* image) { return Rect(0, 0, image->GetWidth(), image->GetHeight()); }

// The sums are 64-bit, so an x near the int limit plus a width can't wrap round and pass. Only the
// right and bottom edges are tested; a negative x or y gets through.
bool ReachesPast(const Rect& srcRect, const Image* image) {
  return std::int64_t{srcRect.x} + srcRect.width > image->GetWidth() ||
         std::int64_t{srcRect.y} + srcRect.height > image->GetHeight();
}

}  // namespace

namespace {

// Orders the end points along the axis a, then cuts the segment to
// low <= a <= high - 1, moving b along the slope.
bool ClipAlong(double& a1, double& b1, double& a2, double& b2, double low, double high) {
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  // Cutting a = 0..10, b = 0..20 at low = 4 gives slope 2 and moves the first end to a = 4, b = 8.
  // Past the inner test a1 < low <= a2 holds, so the divisor is above zero.
  if (low > a1) {
    if (low > a2) return false;
    const double slope = (b2 - b1) / (a2 - a1);
    b1 += (low - a1) * slope;
    a1 = low;
  }
  // Going on with that segment and high = 8, the second end moves from a = 10, b = 20 back to a =
  // 7, b = 14. Here a1 < high <= a2, so this division is sound too.
  if (a2 >= high) {
    if (high <= a1) return false;
    const double slope = (b2 - b1) / (a2 - a1);
    b2 += (high - 1 - a2) * slope;
    a2 = high - 1;
  }
  return true;
}

}  // namespace

bool ClipLine(double& x1, double& y1, double& x2, double& y2, const Rect& clip) {
  // The y pass works on what the x pass left and is skipped when that is nothing. After a false
  // result the end points may already be swapped or cut, so they are of no further use. The far
  // edges are summed in double to keep int from overflowing.
  return ClipAlong(x1, y1, x2, y2, clip.x, static_cast<double>(clip.x) + clip.width) &&
         ClipAlong(y1, x1, y2, x2, clip.y, static_cast<double>(clip.y) + clip.height);
}

const Color& Graphics::ImageColor() const { return mColorizeImages ? mColor : Color::White; }

void Graphics::FillRect(int x, int y, int width, int height) {
  // A colour with alpha 0 draws nothing, whatever the draw mode.
  if (mColor.alpha == 0) return;
  const Rect rect = Rect(dx(x), dy(y), width, height).Intersection(mClipRect);
  Bind();
  mDestImage->FillRect(rect, mColor, mDrawMode);
}

void Graphics::FillRect(const Rect& rect) { FillRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::DrawRect(int x, int y, int width, int height) {
  if (mColor.alpha == 0) return;
  const Rect outline(dx(x), dy(y), width + 1, height + 1);
  // Only an outline wholly inside the clip can go to the slot in one call, since DrawRect on the
  // image is given no clip. The slot takes the size without the extra pixel.
  if (outline.Intersection(mClipRect) == outline) {
    Bind();
    mDestImage->DrawRect(Rect(outline.x, outline.y, width, height), mColor, mDrawMode);
    return;
  }
  // The sides leave out the rows already filled, so a translucent colour isn't laid twice on the
  // corners: for width 4 and height 3 the rows are y and y + 3, the sides y + 1 and y + 2.
  // FillRect adds the translation itself, hence the untranslated x and y.
  FillRect(x, y, width + 1, 1);
  FillRect(x, y + height, width + 1, 1);
  FillRect(x, y + 1, 1, height - 1);
  FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const Rect& rect) { DrawRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  // The translation keeps its fraction here, unlike in dx and dy, and is cut away by no rounding
  // before the slot gets the end points.
  double fx1 = x1 + double{mTransX}, fy1 = y1 + double{mTransY};
  double fx2 = x2 + double{mTransX}, fy2 = y2 + double{mTransY};
  if (!ClipLine(fx1, fy1, fx2, fy2, mClipRect)) return;
  Bind();
  mDestImage->DrawLine(fx1, fy1, fx2, fy2, mColor, mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y) {
  if (mScaleX != 1 || mScaleY != 1) {
    DrawImage(image, x, y, WholeImage(image));
    return;
  }
  const int destX = dx(x), destY = dy(y);
  const Rect out = Rect(destX, destY, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
  if (out.width < 1 || out.height < 1) return;
  // What the clip takes off the left or top is skipped in the source: a 20 wide image at destX -5
  // with a clip starting at 0 is drawn at 0 from source column 5, 15 columns wide.
  Rect src(out.x - destX, out.y - destY, out.width, out.height);
  ResolveLink(image, src);
  Bind();
  mDestImage->Blt(image, out.x, out.y, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& srcRect) {
  // A source reaching past the right or bottom is dropped whole, not cut. The test precedes
  // ResolveLink because afterwards image is the parent, and neighbouring pixels there would count
  // as inside.
  if (ReachesPast(srcRect, image)) return;
  Rect src = srcRect;
  ResolveLink(image, src);
  const int destX = dx(x), destY = dy(y);
  if (mScaleX == 1 && mScaleY == 1) {
    const Rect out = Rect(destX, destY, src.width, src.height).Intersection(mClipRect);
    if (out.width <= 0 || out.height <= 0) return;
    Bind();
    mDestImage->Blt(image, out.x, out.y,
                    Rect(src.x + out.x - destX, src.y + out.y - destY, out.width, out.height), ImageColor(),
                    mDrawMode);
    return;
  }
  // The scale keeps (mScaleOrigX, mScaleOrigY) in place; products are floats.
  const float scaledWidth = mScaleX * static_cast<float>(src.width);
  const float scaledHeight = mScaleY * static_cast<float>(src.height);
  const float scaledLeft = mScaleX * (static_cast<float>(destX) - mScaleOrigX);
  const float scaledTop = mScaleY * (static_cast<float>(destY) - mScaleOrigY);
  // With scale 2, origin 10, destX 13 and width 5, the left is 2 * 3 + 10 = 16 and the width 10.
  // Widths round up, so 7.5 becomes 8 and no partly covered column is lost. The clip is left to
  // the slot.
  const Rect dest(TruncateToInt(std::floor(scaledLeft) + mScaleOrigX), TruncateToInt(std::floor(scaledTop) + mScaleOrigY),
                  TruncateToInt(std::ceil(scaledWidth)), TruncateToInt(std::ceil(scaledHeight)));
  Bind();
  mDestImage->StretchBlt(image, dest, src, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawGlyphs(Image* image, const GlyphBlit* glyphs, std::size_t count) {
  const std::span<const GlyphBlit> all(glyphs, count);
  // The batch slot takes no scale, so scaled glyphs go one at a time through DrawImage.
  if (mScaleX != 1 || mScaleY != 1) {
    for (const GlyphBlit& glyph : all) DrawImage(image, glyph.x, glyph.y, glyph.src);
    return;
  }
  // One buffer per thread keeps its capacity between calls and saves an allocation for each run of
  // text. The slot reads straight from it, so a nested DrawGlyphs on the same thread would
  // overwrite the batch.
  thread_local std::vector<GlyphBlit> placed;
  placed.clear();
  Image* source = image;
  for (const GlyphBlit& glyph : all) {
    // Skips just this glyph, as DrawImage would, and the rest of the batch is still drawn.
    if (ReachesPast(glyph.src, image)) continue;
    GlyphBlit moved{dx(glyph.x), dy(glyph.y), glyph.src};
    // ResolveLink replaces source, so it starts from image again for each glyph; otherwise the
    // second glyph would be resolved from the parent. As all glyphs share one image, each pass
    // ends at the same source.
    source = image;
    ResolveLink(source, moved.src);
    placed.push_back(moved);
  }
  if (placed.empty()) return;
  Bind();
  mDestImage->BltGlyphs(source, placed.data(), placed.size(), mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height) {
  DrawImage(image, Rect(x, y, width, height), WholeImage(image));
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect) {
  Rect src = srcRect;
  ResolveLink(image, src);
  Bind();
  // Only the position is translated; the size is taken as given, and mScaleX and mScaleY play no
  // part.
  mDestImage->StretchBlt(image, Rect(dx(destRect.x), dy(destRect.y), destRect.width, destRect.height), src,
                         mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageF(Image* image, float x, float y) { DrawImageF(image, x, y, WholeImage(image)); }

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect) {
  Rect src = srcRect;
  ResolveLink(image, src);
  Bind();
  // The translation is added without truncating, so the slot receives the position with its
  // fraction.
  mDestImage->BltF(image, x + mTransX, y + mTransY, src, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror) {
  DrawImageMirror(image, x, y, WholeImage(image), mirror);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& srcRect, bool mirror) {
  Rect src = srcRect;
  ResolveLink(image, src);
  if (!mirror) {
    DrawImage(image, x, y, src);
    return;
  }
  if (ReachesPast(src, image)) return;
  // A rectangle starting off the picture's left or top is cut to the
  // picture, as the blits cut it: rows cut off the top move it down; columns
  // cut off the left would have landed on the right, so its left edge stays.
  const Rect inside = src.Intersection(WholeImage(image));
  if (inside.width <= 0 || inside.height <= 0) return;
  // A source starting at y = -3 is cut to start at 0, which moves the top down by 3. The shift is
  // zero or more, so only the upper int limit needs a test, and a top beyond it lies on no
  // destination.
  const std::int64_t top = std::int64_t{dy(y)} + inside.y - src.y;
  if (top > std::numeric_limits<int>::max()) return;
  src = inside;
  const int destX = dx(x), destY = static_cast<int>(top);
  // For a source 10 wide from column 0, drawn at 0 with a clip 7 wide, out spans 0 to 6 and
  // visible starts at 0 + 10 - 7 = 3. Columns 3 to 9 are drawn flipped, with column 9 at the left.
  const Rect out = Rect(destX, destY, src.width, src.height).Intersection(mClipRect);
  if (out.width <= 0 || out.height <= 0) return;
  // Columns cut off on the destination's right come off the source's left.
  const Rect visible(src.x + (destX + src.width) - (out.x + out.width), src.y + out.y - destY, out.width,
                     out.height);
  Bind();
  mDestImage->BltMirror(image, out.x, out.y, visible, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror) {
  Rect src = srcRect;
  ResolveLink(image, src);
  if (!mirror) {
    DrawImage(image, destRect, src);
  } else if (destRect.width == src.width && destRect.height == src.height) {
    // Equal sizes need no stretching, so the plain mirrored blit does the job.
    DrawImageMirror(image, destRect.x, destRect.y, src, true);
  } else {
    Bind();
    mDestImage->MirrorStretchBlt(image, Rect(dx(destRect.x), dy(destRect.y), destRect.width, destRect.height), src,
                                 mClipRect, ImageColor(), mDrawMode, mFastStretch);
  }
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const Rect* srcRect) {
  DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
                    static_cast<float>(centerY), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                                 const Rect* srcRect) {
  Rect src = srcRect != nullptr ? *srcRect : WholeImage(image);
  ResolveLink(image, src);
  Bind();
  mDestImage->BltRotated(image, x + mTransX, y + mTransY, src, mClipRect, ImageColor(), mDrawMode, angle, centerX,
                         centerY);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y) {
  // Image and source go on as they are, without ResolveLink, so a linked image reaches the slot
  // still linked.
  Bind();
  mDestImage->BltMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, ImageColor(), mDrawMode, srcRect,
                        mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y) {
  DrawImageTransformed(image, transform, WholeImage(image), x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y) {
  DrawImageTransformed(image, transform, WholeImage(image), x, y, true);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, const Rect& srcRect, float x,
                                   float y) {
  DrawImageTransformed(image, transform, srcRect, x, y, true);
}

// A simple transform places the source's centre at (x, y) plus its
// translations; adding 0.5 before truncating rounds positive positions.
void Graphics::DrawImageTransformed(Image* image, const Transform& transform, const Rect& srcRect, float x, float y,
                                    bool fractional) {
  Bind();
  if (transform.complex) {
    // GetMatrix is called on a copy, which leaves the caller's const transform untouched.
    Transform composed = transform;
    DrawImageMatrix(image, composed.GetMatrix(), srcRect, x, y);
    return;
  }
  const float hw = static_cast<float>(srcRect.width) / 2, hh = static_cast<float>(srcRect.height) / 2;
  const float px = transform.preTransX, py = transform.preTransY;
  const float qx = transform.postTransX, qy = transform.postTransY;
  const float sx = transform.scaleX, sy = transform.scaleY;
  if (transform.rotated) {
    // The pre-translation shifts the turning point within the source the opposite way. At angle 0
    // the left edge works out as x + px + qx - hw + 0.5, the same as in the unrotated branch at
    // the end.
    const float cx = hw - px, cy = hh - py;
    const float left = x + qx - cx + 0.5f, top = y + qy - cy + 0.5f;
    if (fractional)
      DrawImageRotatedF(image, left, top, transform.rotation, cx, cy, &srcRect);
    else
      DrawImageRotated(image, TruncateToInt(left), TruncateToInt(top), transform.rotation, TruncateToInt(cx),
                       TruncateToInt(cy), &srcRect);
  } else if (transform.scaled && sx == -1 && sy == 1) {
    // A pure horizontal flip keeps its size and goes pixel for pixel. It is placed on whole pixels
    // even when fractional is set.
    DrawImageMirror(image, TruncateToInt(x + px + qx - hw + 0.5f), TruncateToInt(y + py + qy - hh + 0.5f), srcRect,
                    true);
  } else if (transform.scaled) {
    const float w2 = hw * sx, h2 = hh * sy;
    // A 10 wide source at x = 50 with scale 2 has w2 = 10, giving a left of 40 and a width of 20,
    // centred on 50. No 0.5 is added in this branch.
    Rect dest(TruncateToInt(x + qx - w2), TruncateToInt(y + qy - h2), TruncateToInt(2 * w2), TruncateToInt(2 * h2));
    if (dest.width < 0) {  // a mirrored stretch: the flag flips it, the rectangle starts at its left edge
      // For scale -1 across and 2 down, a 10 wide source at x = 50 gives x = 55 and width -10,
      // turned here into x = 45 and width 10. The position must change first, as it needs the
      // negative width. Doubles keep the sum and the negation from overflowing.
      dest.x = TruncateToInt(static_cast<double>(dest.x) + dest.width);
      dest.width = TruncateToInt(-static_cast<double>(dest.width));
    }
    DrawImageMirror(image, dest, srcRect, sx == -1);
  } else {
    // A 5 wide source at x = 10 without translations starts at 10 - 2.5 + 0.5 = 8 and covers 8 to
    // 12, centred on pixel 10.
    const float left = x + px + qx - hw + 0.5f, top = y + py + qy - hh + 0.5f;
    if (fractional)
      DrawImageF(image, left, top, srcRect);
    else
      DrawImage(image, TruncateToInt(left), TruncateToInt(top), srcRect);
  }
}

void Graphics::DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count) {
  Bind();
  // The translation travels as separate arguments, so the caller's vertices are neither copied nor
  // changed.
  mDestImage->BltTrianglesTex(texture, triangles, count, mClipRect, ImageColor(), mDrawMode, mTransX, mTransY,
                              mLinearBlend);
}

void Graphics::DrawTrianglesTex3D(Image* texture, const RenderChunk3D* chunk, int count) {
  Bind();
  mDestImage->BltTriangleList3D(texture, chunk, count, mClipRect, ImageColor(), mDrawMode, mTransX, mTransY,
                                mLinearBlend);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image) { DrawImageBox(WholeImage(image), destRect, image); }

namespace {

// The tiles i of size step starting at from + i × step, 0 <= i < count, that
// reach into [low, low + extent): only those can show through a band's clip.
struct TileRange {
  // The range is half-open; first equal to end means no tile.
  int first;
  int end;
};

TileRange VisibleTiles(std::int64_t from, int step, int count, std::int64_t low, std::int64_t extent) {
  // Step must be above zero. For from 8, step 10, low 35, extent 20 and a large count this gives
  // first 1 and end 5, while tiles 2 to 4 really show: the spare tile covers the rounding of the
  // division and is clipped away. A negative count, from a box smaller than its corners, becomes
  // 0, and end can't fall below first.
  const std::int64_t first = std::clamp<std::int64_t>((low - from) / step - 1, 0, std::max(count, 0));
  const std::int64_t end = std::clamp<std::int64_t>((low + extent - from) / step + 1, first, std::max(count, 0));
  return {static_cast<int>(first), static_cast<int>(end)};
}

}  // namespace

// Corners as they are; edges and centre tiled, the last tile cut by a copy of
// this context clipped to the band. Tiles wholly outside a band's clip are not
// visited, so a huge box costs no more than the part that shows.
void Graphics::DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image) {
  const Rect& s = srcRect;
  const Rect& d = destRect;
  // Besides skipping empty sources, this keeps mw and mh at 1 or more, and both are divisors
  // below.
  if (s.width <= 0 || s.height <= 0) return;
  // The middle takes the remainder: a width of 10 splits into 3, 4 and 3. A width of 1 or 2 leaves
  // no corners and is all middle.
  const int cw = s.width / 3, ch = s.height / 3;
  const int mw = s.width - 2 * cw, mh = s.height - 2 * ch;
  const int right = d.x + d.width - cw, bottom = d.y + d.height - ch;

  // Corners are held only by the context's own clip. In a box narrower than two corners they
  // overlap, and the right ones cover the left.
  DrawImage(image, d.x, d.y, Rect(s.x, s.y, cw, ch));
  DrawImage(image, right, d.y, Rect(s.x + cw + mw, s.y, cw, ch));
  DrawImage(image, d.x, bottom, Rect(s.x, s.y + ch + mh, cw, ch));
  DrawImage(image, right, bottom, Rect(s.x + cw + mw, s.y + ch + mh, cw, ch));

  // Rounds up so the gap between the corners is filled: with cw 3 and mw 4, a box 50 wide has a
  // gap of 44 and takes 11 tiles, while 51 takes 12, the last showing one column.
  const int columns = (d.width + mw - 2 * cw - 1) / mw;
  const int rows = (d.height + mh - 2 * ch - 1) / mh;
  // Tile positions in this context's coordinates, against a clip in the destination's.
  auto visibleColumns = [&](const Graphics& band) {
    // Clips are stored with the translation applied, so dx(0) brings the first tile's position
    // into the same coordinates. The band is a copy and shares that translation.
    return VisibleTiles(std::int64_t{d.x} + cw + dx(0), mw, columns, band.mClipRect.x, band.mClipRect.width);
  };
  auto visibleRows = [&](const Graphics& band) {
    return VisibleTiles(std::int64_t{d.y} + ch + dy(0), mh, rows, band.mClipRect.y, band.mClipRect.height);
  };
  {
    Graphics band(*this);
    // Spans the full height between the corners, so one clip serves both the top and the bottom
    // edge. Narrowing the copy leaves this context's clip as it was.
    band.ClipRect(d.x + cw, d.y, d.width - 2 * cw, d.height);
    for (TileRange j = visibleColumns(band); j.first < j.end; ++j.first) {
      band.DrawImage(image, d.x + cw + j.first * mw, d.y, Rect(s.x + cw, s.y, mw, ch));
      band.DrawImage(image, d.x + cw + j.first * mw, bottom, Rect(s.x + cw, s.y + ch + mh, mw, ch));
    }
  }
  {
    Graphics band(*this);
    // The same for the left and right edges, with the clip running the full width between the
    // upper and lower corners.
    band.ClipRect(d.x, d.y + ch, d.width, d.height - 2 * ch);
    for (TileRange i = visibleRows(band); i.first < i.end; ++i.first) {
      band.DrawImage(image, d.x, d.y + ch + i.first * mh, Rect(s.x, s.y + ch, cw, mh));
      band.DrawImage(image, right, d.y + ch + i.first * mh, Rect(s.x + cw + mw, s.y + ch, cw, mh));
    }
  }
  Graphics centre(*this);
  centre.ClipRect(d.x + cw, d.y + ch, d.width - 2 * cw, d.height - 2 * ch);
  // Worked out once, since it is the same for each column; the inner loop counts with its own i
  // because advancing first would leave no rows for the second column.
  const TileRange rowRange = visibleRows(centre);
  for (TileRange j = visibleColumns(centre); j.first < j.end; ++j.first)
    for (int i = rowRange.first; i < rowRange.end; ++i)
      centre.DrawImage(image, d.x + cw + j.first * mw, d.y + ch + i * mh, Rect(s.x + cw, s.y + ch, mw, mh));
}

void Graphics::BeginDraw() {
  // Binds first, as the drawing calls do, so that begin_draw runs with this context set on the
  // destination.
  Bind();
  mDestImage->begin_draw();
}

void Graphics::EndDraw() {
  Bind();
  mDestImage->end_draw();
}

}  // namespace Kite
