// Stretched, matrix and triangle blits of surface images: the nearest-pixel
// stretch in the surface's format, the DirectDraw stretch, the filtered
// stretch through a picture of the destination's size, and the rasteriser fed
// with the locked surface.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/DDImage.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/RenderChunk3D.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/SurfacePixels.hpp"
#include "engine/SurfaceRows.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

using namespace platform;

// The nearest-pixel stretch's pixel operation on premultiplied source words.
class StretchStore {
 public:
  // A nonzero drawMode selects the additive operation. The tint factors already include the
  // colour's alpha, rounded down: red 200 at alpha 128 gives 200 * 128 / 255 = 100. The pixel
  // description is held by reference and must outlive this object.
  StretchStore(const SurfacePixels& s, const Color& color, int drawMode)
      : s_(s), white_(color == Color::White), additive_(drawMode != 0),
        alpha_(static_cast<std::uint32_t>(color.alpha)),
        k_{static_cast<std::uint32_t>(color.red * color.alpha / 255),
           static_cast<std::uint32_t>(color.green * color.alpha / 255),
           static_cast<std::uint32_t>(color.blue * color.alpha / 255)} {}

  bool Additive() const { return additive_; }
  bool White() const { return white_; }

  // Additive blend, channel by channel, with the sum held to the channel's range by the table. An
  // untinted 8-bit sum can reach 510, so the table must have entries up to twice the channel's
  // maximum. Tinted example: source 200 with factor 128 adds 200 * 128 / 256 = 100, and over a
  // destination of 180 the index is 280, stored as 255. A zero source word leaves the destination
  // word untouched.
  std::uint32_t Add(std::uint32_t d, std::uint32_t v) const {
    if (v == 0) return d;
    auto add = [&](const SurfaceChannel& ch, std::uint32_t k) {
      const std::uint32_t i = white_ ? ((d & ch.mask) + (v & ch.mask)) >> ch.shift
                                     : ((v & ch.mask) >> ch.shift) * k / 256 + ((d & ch.mask) >> ch.shift);
      return static_cast<std::uint32_t>(ch.table[i]) << ch.shift;
    };
    return add(s_.red, k_[0]) | add(s_.green, k_[1]) | add(s_.blue, k_[2]);
  }

  // Source-over for premultiplied words: the source is added as it stands and only the destination
  // is scaled. With alpha 128, source red 60 and destination red 200, the destination keeps 200 *
  // 128 / 256 = 100 and the result is 160. The factor is 256 - a, so at alpha 255 an 8-bit
  // destination channel scales down to 0 and the source replaces it. The plain additions rely on
  // premultiplied input; larger source channels would carry into their neighbours.
  std::uint32_t Over(std::uint32_t d, std::uint32_t v) const {
    const std::uint32_t a = v >> 24;
    if (a == 0) return d;
    auto keep = [&](const SurfaceChannel& ch) { return (((d & ch.mask) * (256 - a)) >> 8) & ch.mask; };
    return v + keep(s_.red) + keep(s_.green) + keep(s_.blue);
  }

  // Source-over with a tint. The pixel's alpha is scaled by the colour's alpha, while the factors
  // in k_ scale the premultiplied channels. An opaque white pixel drawn in white at alpha 128 over
  // a channel of 100 has a = 128 and k = 128, giving (100 * 128 + 255 * 128) / 256 = 177. Bits
  // outside the three channel masks come out zero.
  std::uint32_t Tinted(std::uint32_t d, std::uint32_t v) const {
    const std::uint32_t a = (v >> 24) * alpha_ / 255;
    if (a == 0) return d;
    auto mix = [&](const SurfaceChannel& ch, std::uint32_t k) {
      return (((d & ch.mask) * (256 - a) + (v & ch.mask) * k) >> 8) & ch.mask;
    };
    return mix(s_.red, k_[0]) + mix(s_.green, k_[1]) + mix(s_.blue, k_[2]);
  }

 private:
  const SurfacePixels& s_;
  bool white_;
  bool additive_;
  std::uint32_t alpha_;
  std::uint32_t k_[3];
};

}  // namespace

// Source positions step in 16.16 fixed point; every position is held inside
// the source, whatever rectangle the caller passed.
void DDImage::StretchNearest(MemoryImage* source, const Rect& dest, const DRect& src, const Color& color,
                             int drawMode, bool mirror) {
  // The lock comes last in the test, so a call refused for an empty image or rectangle never
  // leaves the surface locked. From here on each path runs down to the unlock at the end.
  if (source->mWidth <= 0 || source->mHeight <= 0 || dest.width <= 0 || dest.height <= 0 || !LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const std::uint32_t* native = source->GetNativeAlpha(&mSurfaceLayout);
  // With a palette, native holds one colour per palette index and each pixel goes through the
  // index array; without one, native holds the pixels themselves.
  const std::uint8_t* indices = source->mPalette ? source->mPaletteIndices.get() : nullptr;
  const StretchStore store(s, color, drawMode);
  // Three source pixels over four destination pixels give a step of 49152, or 0.75; starting from
  // 0, the positions 0, 0.75, 1.5 and 2.25 read source pixels 0, 0, 1 and 2.
  const std::int32_t xStep = TruncateToInt(src.width * 65536 / dest.width);
  const std::int32_t yStep = TruncateToInt(src.height * 65536 / dest.height);
  // The shift drops the fraction and the clamp keeps the read inside the image: in a source 4
  // wide, position 4.5 reads pixel 3 and a negative one reads pixel 0. Positions are 64-bit, so
  // adding up steps doesn't wrap.
  auto index = [](std::int64_t position, int size) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(position >> 16, 0, size - 1));
  };
  // The pixel operation is chosen once, outside the loops.
  auto rows = [&](auto op) {
    // The tag pointer only carries the pixel type, so the same loop is built once for each pixel
    // size and operation.
    WithPixelType(s, [&](auto* tag) {
      using Pixel = std::remove_pointer_t<decltype(tag)>;
      // Mirroring leaves the source walk alone and writes the destination from its right edge
      // leftwards.
      const int step = mirror ? -1 : 1;
      std::int64_t yPos = TruncateToInt(src.y * 65536);
      for (int r = 0; r < dest.height; ++r, yPos += yStep) {
        const std::size_t row = index(yPos, source->mHeight) * source->mWidth;
        Pixel* d = s.At<Pixel>(mirror ? dest.x + dest.width - 1 : dest.x, dest.y + r);
        std::int64_t xPos = TruncateToInt(src.x * 65536);
        for (int i = 0; i < dest.width; ++i, xPos += xStep, d += step) {
          const std::size_t at = row + index(xPos, source->mWidth);
          *d = static_cast<Pixel>(op(*d, indices != nullptr ? native[indices[at]] : native[at]));
        }
      }
    });
  };
  // Additive is tested first, because Add handles both white and tinted colours itself; Over and
  // Tinted split that choice for normal drawing.
  if (store.Additive())
    rows([&](std::uint32_t d, std::uint32_t v) { return store.Add(d, v); });
  else if (store.White())
    rows([&](std::uint32_t d, std::uint32_t v) { return store.Over(d, v); });
  else
    rows([&](std::uint32_t d, std::uint32_t v) { return store.Tinted(d, v); });
  UnlockSurface();
}

// The filtered stretch draws untinted into a picture of the destination's
// size; the colour is applied once, by the blit of that picture.
void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode, bool fast) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  auto* surfaceSource = dynamic_cast<DDImage*>(image);
  auto* memorySource = dynamic_cast<MemoryImage*>(image);
  // The alpha scan comes before DrawsInMemory is asked, since images with transparency draw in
  // memory.
  ScanAlpha();
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->StretchBlt(image, destRect, src, clipRect, color, drawMode, fast, GetGraphics(), false);
    return;
  }
  DRect clippedSrc;
  Rect dest;
  // Clipping to the image's own bounds as well as the caller's rectangle keeps the surface writes
  // below inside the surface. The source rectangle is fractional, because cutting the destination
  // can move the source edge by part of a pixel.
  if (!ClipStretch(src, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, clippedSrc, dest) ||
      dest.width <= 0 || dest.height <= 0)
    return;
  if (!fast && DrawsInMemory()) {
    // The unclipped rectangles are passed on together with clipRect, so the memory version does
    // its own clipping.
    if (GetBits() != nullptr) MemoryImage::StretchBlt(image, destRect, src, clipRect, color, drawMode, false);
    return;
  }
  // DirectDraw can stretch surface to surface only when there is nothing to blend: no tint, no
  // additive mode, no alpha. A source that fails one of these tests can still take the
  // nearest-pixel branch below.
  if (fast && surfaceSource != nullptr && color == Color::White && drawMode == 0 && !surfaceSource->mHasAlpha &&
      surfaceSource->EnsureSurface() != nullptr) {
    const RECT to{dest.x, dest.y, dest.x + dest.width, dest.y + dest.height};
    // The blit takes whole pixels, so fractions are cut off: a source from 10.5 with width 20.25
    // becomes 10 to 30.
    const RECT from{TruncateToInt(clippedSrc.x), TruncateToInt(clippedSrc.y),
                    TruncateToInt(clippedSrc.x + clippedSrc.width), TruncateToInt(clippedSrc.y + clippedSrc.height)};
    SurfaceBlt(to, surfaceSource, from, surfaceSource->mHasTrans);
  } else if (fast && memorySource != nullptr) {
    memorySource->ScanAlpha();
    StretchNearest(memorySource, dest, clippedSrc, color, drawMode, false);
  } else if (!fast && memorySource != nullptr && !(drawMode == 0 && color == Color::White && BlitsOnSurface() &&
                                                    StretchFilteredOntoSurface(*memorySource, dest, clippedSrc))) {
    // Reached for a tint or an additive mode, when the surface can't be blitted on, or when the
    // row-by-row way answered false; in that last case it has drawn nothing yet, so the picture
    // isn't blended twice.
    MemoryImage picture(mApp);
    picture.Create(dest.width, dest.height);
    picture.StretchBltFiltered(memorySource, Rect(0, 0, dest.width, dest.height), clippedSrc, Color::White, 0);
    if (drawMode == 0 && BlitsOnSurface())
      BltPicture(picture, dest.x, dest.y, color);
    else
      Blt(&picture, dest.x, dest.y, Rect(0, 0, dest.width, dest.height), color, drawMode);
  }
  // The surface's pixels have changed, so copies of them in memory no longer match. The path that
  // draws in memory has returned before this.
  DropMemoryCopies();
}

// What BltPicture stores of the picture the filtered stretch would make,
// row by row as the filter makes them. Only layouts whose translucent stores
// have a row form take this way.
bool DDImage::StretchFilteredOntoSurface(MemoryImage& source, const Rect& dest, const DRect& src) {
  // True means there is nothing left for the caller to do, not that pixels were written. A failed
  // lock also answers true, which keeps the caller from going on to the picture.
  if (mDrawNothing || !LockSurface()) return true;
  const SurfacePixels surface(mLockDesc, mSurfaceLayout);
  const std::uint32_t spread = surface.SpreadMask();
  if (surface.depth != 32 && spread == 0) {
    // The lock is given back before answering false, because the caller then draws by another way
    // on the same surface.
    UnlockSurface();
    return false;
  }
  // One row of converted entries, reused for each row the filter delivers.
  std::vector<std::uint32_t> entries(static_cast<std::size_t>(dest.width));
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    StretchFilteredRows(source, dest.width, dest.height, src, [&](int r, const std::uint32_t* pixels) {
      ToDisplayFormat(entries.data(), pixels, entries.size(), mSurfaceLayout);
      Pixel* d = surface.At<Pixel>(dest.x, dest.y + r);
      // Only 16-bit pixels need the spread mask; the compile-time choice matches the blend call to
      // the pixel type.
      if constexpr (sizeof(Pixel) == 4)
        BlendVisibleEntries(d, entries.data(), entries.size());
      else
        BlendVisibleEntries(d, entries.data(), entries.size(), spread);
    });
  });
  UnlockSurface();
  return true;
}

// Works like StretchBlt but with a mirrored clip, and off the 3-D path it always takes the nearest
// pixel: the fast flag reaches only the Direct3D call. Draw modes other than 0 and 1 draw nothing
// there.
void DDImage::MirrorStretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                               const Color& color, int drawMode, bool fast) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  ScanAlpha();
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->StretchBlt(image, destRect, src, clipRect, color, drawMode, fast, GetGraphics(), true);
    return;
  }
  DRect clippedSrc;
  Rect dest;
  if (!ClipStretchMirror(src, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, clippedSrc, dest))
    return;
  auto* memorySource = dynamic_cast<MemoryImage*>(image);
  if (memorySource != nullptr && (drawMode == 0 || drawMode == 1)) {
    memorySource->ScanAlpha();
    StretchNearest(memorySource, dest, clippedSrc, color, drawMode, true);
  }
  DropMemoryCopies();
}

// Images with transparency draw in memory, as every other blit does; a 16-bit
// layout the rasteriser has no format for draws nothing.
void DDImage::BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                        const Color& color, int drawMode, const Rect& srcRect, bool blend) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->BltTransformed(image, &clipRect, color, drawMode, src, matrix, blend, GetGraphics(), x, y, true);
    return;
  }
  ScanAlpha();
  if (DrawsInMemory()) {
    if (GetBits() != nullptr) MemoryImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, src, blend);
    return;
  }
  if (!LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  // The rasteriser writes straight through the locked pointer and pitch, so the clip is cut to the
  // image's bounds first. Format 0 skips the drawing but still reaches the unlock.
  if (const std::int32_t format = s.RasterFormat(); format != 0)
    BltMatrixQuad(image, x, y, matrix, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, src,
                  s.bits, mLockDesc.lPitch, format, blend);
  UnlockSurface();
  DropMemoryCopies();
}

// The 3-D and rasteriser paths draw from the resolved parent and need the offsets and scales in f
// to map the texture coordinates onto it. The memory path is handed the original texture without
// factors; passing it the parent would lose that mapping.
void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                              const Color& color, int drawMode, float x, float y, bool blend) {
  Image* parent = texture;
  const TextureFactors f = ResolveTriangleTextures(parent, GetGraphics());
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->DrawTrianglesTex(triangles, count, color, drawMode, parent, GetGraphics(), x, y, blend, f, &clipRect);
    return;
  }
  ScanAlpha();
  if (DrawsInMemory()) {
    if (GetBits() != nullptr)
      MemoryImage::BltTrianglesTex(texture, triangles, count, clipRect, color, drawMode, x, y, blend);
    return;
  }
  if (!LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  if (const std::int32_t format = s.RasterFormat(); format != 0)
    BltTrianglesTexSoftware(parent, triangles, count, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), color,
                            drawMode, s.bits, mLockDesc.lPitch, format, x, y, blend, f.uOffset, f.vOffset, f.uScale,
                            f.vScale);
  UnlockSurface();
  DropMemoryCopies();
}

// Only the screen of the 3-D path draws 3-D triangle lists; a linked texture
// of the bound context is still replaced by its parent.
void DDImage::BltTriangleList3D(Image* texture, const RenderChunk3D* chunk, int count, const Rect&,
                                const Color& color, int drawMode, float x, float y, bool blend) {
  Image* source = texture;
  const TextureFactors factors = ResolveTriangleTextures(source, GetGraphics());
  if (!Uses3DScreen() || chunk == nullptr) return;
  if (D3DInterface* d3d = ScreenDrawing())
    d3d->DrawTrianglesTex3D(chunk->vertices, count, color, drawMode, source, GetGraphics(), x, y, blend, factors);
}

}  // namespace Kite
