// Blits of surface images at integer positions: normal (run-length,
// volatile, plain and DirectDraw copies), additive and multiply, each in both
// directions, written in the surface's own pixel format. The source rectangle
// is cut to the source image and the destination to this image first.
#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/DDImage.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/SurfacePixels.hpp"
#include "engine/SurfaceRows.hpp"
#include "engine/TintedRows.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

using namespace platform;

RECT ToRECT(const Rect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

// The source's display-format entries (premultiplied, alpha on top) and its
// run bytes, read row by row; a palette source goes through its indices.
class NativeSource {
 public:
  NativeSource(MemoryImage& image, const std::uint32_t* native, const std::uint8_t* runs)
      : native_(native), runs_(runs), indices_(image.mPalette ? image.mPaletteIndices.get() : nullptr),
        width_(image.mWidth) {}

  void StartRow(int x, int y) { at_ = static_cast<std::size_t>(y) * width_ + x; }
  // The entries from (x, y) on, rows width apart; null for a palette source.
  const std::uint32_t* Direct(int x, int y) const {
    return indices_ == nullptr ? native_ + static_cast<std::size_t>(y) * width_ + x : nullptr;
  }
  std::uint32_t Entry(int i) const { return indices_ != nullptr ? native_[indices_[at_ + i]] : native_[at_ + i]; }
  int Run(int i) const { return std::max<int>(runs_[at_ + i], 1); }
  // count entries of the row from the start, one after the other; reversed,
  // the last comes first.
  const std::uint32_t* Entries(int count, bool reversed) {
    if (indices_ == nullptr && !reversed) return native_ + at_;
    row_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) row_[reversed ? count - 1 - i : i] = Entry(i);
    return row_.data();
  }

 private:
  const std::uint32_t* native_;
  const std::uint8_t* runs_;
  const std::uint8_t* indices_;
  int width_;
  std::size_t at_ = 0;
  std::vector<std::uint32_t> row_;
};

// Walks the runs of each row of the area: handle(first pixel of the run, its
// length, the destination's first pixel, its step). Classes come from the
// run's first entry.
template <class Pixel, class Handle>
void WalkRuns(const SurfacePixels& surface, NativeSource& source, const BlitArea& area, bool mirror, Handle handle) {
  const int step = mirror ? -1 : 1;
  for (int r = 0; r < area.dest.height; ++r) {
    source.StartRow(area.srcX, area.srcY + r);
    Pixel* d = surface.At<Pixel>(mirror ? area.dest.x + area.dest.width - 1 : area.dest.x, area.dest.y + r);
    for (int i = 0; i < area.dest.width;) {
      const int n = std::min(source.Run(i), area.dest.width - i);
      handle(i, n, d, step);
      d += n * step;
      i += n;
    }
  }
}

// The colour's premultiplied factors r' = red × alpha / 255 and so on.
struct Tint {
  explicit Tint(const Color& c)
      : red(static_cast<std::uint32_t>(c.red * c.alpha / 255)),
        green(static_cast<std::uint32_t>(c.green * c.alpha / 255)),
        blue(static_cast<std::uint32_t>(c.blue * c.alpha / 255)),
        alpha(static_cast<std::uint32_t>(c.alpha)) {}
  bool Grey() const { return red == green && green == blue; }
  std::uint32_t red, green, blue, alpha;
};

// The run-length blend's stores for one surface.
class NormalStores {
 public:
  NormalStores(const SurfacePixels& s, const Color& color)
      : s_(s), tint_(color), white_(color == Color::White), spread_(s.SpreadMask()) {}

  bool White() const { return white_; }

  // Untinted blend of premultiplied v over d, keeping 256 - a of d.
  std::uint32_t Blend(std::uint32_t d, std::uint32_t v) const {
    if (s_.depth == 32) return BlendEntry32(d, v);
    if (spread_ != 0) return BlendEntrySpread(d, v, spread_);
    const std::uint32_t w = 256 - (v >> 24);
    auto keep = [&](const SurfaceChannel& ch) { return (((d & ch.mask) * w) >> 8) & ch.mask; };
    return (keep(s_.red) + keep(s_.green) + keep(s_.blue) + v) & 0xFFFF;
  }

  // Blend over a run, a row at a time where the layout has a row form.
  template <class Pixel>
  void BlendRun(Pixel* d, const std::uint32_t* s, int n) const {
    const auto count = static_cast<std::size_t>(n);
    if constexpr (sizeof(Pixel) == 4) {
      BlendEntries(d, s, count);
    } else if (spread_ != 0) {
      BlendEntries(d, s, count, spread_);
    } else {
      for (int k = 0; k < n; ++k) d[k] = static_cast<Pixel>(Blend(d[k], s[k]));
    }
  }

  std::uint32_t TintOpaque(std::uint32_t v) const {
    if (tint_.Grey() && spread_ != 0) return Fold(((Spread(v & 0xFFFF, spread_) * (tint_.red >> 3)) >> 5) & spread_);
    if (tint_.Grey() && s_.depth == 32)
      return ((((v & 0xFF00FF) * tint_.red) >> 8) & 0xFF00FF) | ((((v & 0xFF00) * tint_.red) >> 8) & 0xFF00);
    auto scale = [&](const SurfaceChannel& ch, std::uint32_t f) { return (((v & ch.mask) * f) >> 8) & ch.mask; };
    return scale(s_.red, tint_.red) + scale(s_.green, tint_.green) + scale(s_.blue, tint_.blue);
  }

  std::uint32_t TintBlend(std::uint32_t d, std::uint32_t v) const {
    const std::uint32_t a = ((v >> 24) * tint_.alpha) / 255;
    if (tint_.Grey() && spread_ != 0)
      return Fold(((Spread(d, spread_) * ((256 - a) >> 3) + Spread(v & 0xFFFF, spread_) * (tint_.red >> 3)) >> 5) &
                  spread_);
    if (tint_.Grey() && s_.depth == 32)
      return ((((d & 0xFF00FF) * (256 - a) + (v & 0xFF00FF) * tint_.red) >> 8) & 0xFF00FF) |
             ((((d & 0xFF00) * (256 - a) + (v & 0xFF00) * tint_.red) >> 8) & 0xFF00);
    auto mix = [&](const SurfaceChannel& ch, std::uint32_t f) {
      return (((d & ch.mask) * (256 - a) + (v & ch.mask) * f) >> 8) & ch.mask;
    };
    return mix(s_.red, tint_.red) + mix(s_.green, tint_.green) + mix(s_.blue, tint_.blue);
  }

 private:
  const SurfacePixels& s_;
  Tint tint_;
  bool white_;
  std::uint32_t spread_;
};

// A run of entries of one class (that of its first) stored over its pixels:
// opaque runs copied, translucent ones blended, transparent ones skipped;
// tinted through the colour.
template <class Pixel>
void StoreRun(Pixel* d, const std::uint32_t* s, int n, const NormalStores& stores, bool tintOpaque) {
  const std::uint32_t first = s[0] >> 24;
  if (first == 0) return;
  if (stores.White() && first == 255)
    CopyEntries(d, s, static_cast<std::size_t>(n));
  else if (stores.White())
    stores.BlendRun(d, s, n);
  else if (first == 255 && tintOpaque)
    for (int k = 0; k < n; ++k) d[k] = static_cast<Pixel>(stores.TintOpaque(s[k]));
  else
    for (int k = 0; k < n; ++k) d[k] = static_cast<Pixel>(stores.TintBlend(d[k], s[k]));
}

// The class of an entry as the run tables have it: transparent, opaque or translucent.
int EntryClass(std::uint32_t v) {
  const std::uint32_t a = v >> 24;
  return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// Straight 32-bit source s over d by its alpha, for volatile sources.
std::uint32_t VolatileStore(const SurfacePixels& surface, bool fast, std::uint32_t d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  if (surface.depth == 16) {
    const std::uint32_t k = surface.SpreadMask();
    if (fast && k != 0) {
      const std::uint32_t source = k == kSpread565
                                       ? ((s & 0xFC00) << 11) + ((s >> 8) & 0xF800) + ((s >> 3) & 0x1F)
                                       : ((s & 0xF800) << 10) + ((s >> 9) & 0x7C00) + ((s >> 3) & 0x1F);
      const std::uint32_t spread = Spread(d, k);
      return Fold(((((source - spread) * (s >> 27)) >> 5) + spread) & k);
    }
    auto part = [&](const SurfaceChannel& ch, std::uint32_t c) {
      return ((((c * a * ch.mask) >> 8) + (d & ch.mask) * (256 - a) + (ch.mask >> 1)) >> 8) & ch.mask;
    };
    return (part(surface.red, s >> 16 & 0xFF) + part(surface.green, s >> 8 & 0xFF) + part(surface.blue, s & 0xFF)) &
           0xFFFF;
  }
  if (fast) {
    const std::uint32_t rb = (((((s & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8) + (d & 0xFF00FF)) & 0xFF00FF;
    const std::uint32_t g = (((((s & 0xFF00) - (d & 0xFF00)) * a) >> 8) + (d & 0xFF00)) & 0xFF00;
    return rb | g;
  }
  auto part = [&](const SurfaceChannel& ch, std::uint32_t c) {
    return (((((c * a) >> 8) * ch.mask) + (d & ch.mask) * (256 - a) + (ch.mask >> 1)) >> 8) & ch.mask;
  };
  return part(surface.red, s >> 16 & 0xFF) + part(surface.green, s >> 8 & 0xFF) + part(surface.blue, s & 0xFF);
}

// How the normal blit stores a source's pixels on the surface.
struct NormalBlit {
  bool surfaceCopy;    // DirectDraw copies the source's surface
  bool volatileBlend;  // straight texels blended by their alpha
  bool runLength;      // display entries through the run tables (else copied)
};

// The source's alpha flags scanned.
NormalBlit NormalBlitOf(const DDImage& target, MemoryImage& image, const Color& color, bool mirror) {
  auto* surfaceSource = dynamic_cast<DDImage*>(&image);
  const bool sourceSurface = surfaceSource != nullptr && surfaceSource->mSurface != nullptr;
  const bool white = color == Color::White;
  NormalBlit kind{};
  kind.volatileBlend = !mirror && image.mVolatile && !sourceSurface && !target.mDrawNothing && white;
  kind.runLength = mirror || image.mHasAlpha || !white;
  kind.surfaceCopy = !kind.volatileBlend && !kind.runLength && sourceSurface &&
                     (target.mVideoMemory || !surfaceSource->mVideoMemory);
  return kind;
}

}  // namespace

void DDImage::SurfaceBlt(const RECT& dest, DDImage* source, const RECT& src, bool keyed) {
  IDirectDrawSurface* target = EnsureSurface();
  IDirectDrawSurface* from = source->EnsureSurface();
  if (target == nullptr || from == nullptr) return;
  if (mLockCount > 0) target->Unlock(nullptr);
  DDBLTFX fx;
  fx.dwSize = DDBLTFX_SIZE;
  target->Blt(&dest, from, &src, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), &fx);
  if (mLockCount > 0) target->Lock(nullptr, &mLockDesc, DDLOCK_WAIT, nullptr);
}

bool DDImage::BlitsOnSurface() const {
  const bool cursorArea = mDisplay != nullptr && (this == mDisplay->mOldCursorAreaImage.get() ||
                                                  this == mDisplay->mNewCursorAreaImage.get());
  return !(mSurface == nullptr && mDisplay == nullptr) && !mHasAlpha && !mHasTrans &&
         (mDisplay == nullptr || !mDisplay->mIs3D || cursorArea);
}

void DDImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  BlitArea area;
  if (image == nullptr ||
      !ClipBlit(src, Rect(0, 0, image->mWidth, image->mHeight), x, y, false, Rect(0, 0, mWidth, mHeight), area))
    return;
  const Rect clipped(area.srcX, area.srcY, area.dest.width, area.dest.height);
  ScanAlpha();
  if (Uses3DScreen()) {
    auto* surfaceSource = dynamic_cast<DDImage*>(image);
    if (surfaceSource != nullptr && surfaceSource->mSurface != nullptr && drawMode == 0 && color == Color::White &&
        !surfaceSource->mHasAlpha)
      SurfaceBlt(ToRECT(area.dest), surfaceSource, ToRECT(clipped), surfaceSource->mHasTrans);
    else if (D3DInterface* d3d = ScreenDrawing())
      d3d->Blt(image, static_cast<float>(area.dest.x), static_cast<float>(area.dest.y), clipped, color, drawMode,
               GetGraphics(), false);
    return;
  }
  if (!BlitsOnSurface()) {
    if (GetBits() != nullptr) MemoryImage::Blt(image, area.dest.x, area.dest.y, clipped, color, drawMode);
    return;
  }
  if (drawMode == 0) BltNormal(image, area.dest.x, area.dest.y, clipped, color);
  if (drawMode == 1) BltAdditive(image, area.dest.x, area.dest.y, clipped, color);
  if (drawMode == 2) BltMultiply(image, area.dest.x, area.dest.y, clipped, color);
  DropMemoryCopies();
}

void DDImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  ScanAlpha();
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->BltMirror(image, static_cast<float>(x), static_cast<float>(y), src, color, drawMode, GetGraphics(), false);
    return;
  }
  if (mSurface == nullptr && mDisplay == nullptr) {
    MemoryImage::BltMirror(image, x, y, src, color, drawMode);
    return;
  }
  if (drawMode == 0) BltNormalMirror(image, x, y, src, color);
  if (drawMode == 1) BltAdditiveMirror(image, x, y, src, color);
  if (drawMode == 2) BltMultiplyMirror(image, x, y, src, color);
  DropMemoryCopies();
}

void DDImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                   int drawMode) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  if (!Uses3DScreen()) {
    BltRotated(image, x, y, src, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
    return;
  }
  if (D3DInterface* d3d = ScreenDrawing()) d3d->BltF(image, x, y, src, clipRect, color, drawMode, GetGraphics());
}

void DDImage::BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltNormalWorker(source, x, y, srcRect, color, false);
}

void DDImage::BltNormalMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltNormalWorker(source, x, y, srcRect, color, true);
}

void DDImage::BltNormalWorker(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror) {
  Rect src = srcRect;
  auto* image = dynamic_cast<MemoryImage*>(ResolveLinkedImage(source, src));
  if (image == nullptr) return;
  image->ScanAlpha();
  BlitArea area;
  if (!ClipBlit(src, Rect(0, 0, image->mWidth, image->mHeight), x, y, mirror, Rect(0, 0, mWidth, mHeight), area))
    return;
  if (NormalBlitOf(*this, *image, color, mirror).surfaceCopy) {
    auto& surfaceSource = static_cast<DDImage&>(*image);
    SurfaceBlt(ToRECT(area.dest), &surfaceSource, ToRECT(Rect(area.srcX, area.srcY, area.dest.width, area.dest.height)),
               surfaceSource.mHasTrans);
    return;
  }
  BltNormalSurfaceAreas(*image, std::span(&area, 1), color, mirror);
}

// Glyph after glyph the same source and colour would pick the same way to
// store them on an unchanging surface: it is picked once, under one lock.
void DDImage::BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect,
                        const Color& color, int drawMode) {
  const bool together = drawMode == 0 && mSurface != nullptr && !Uses3DScreen() && BlitsOnSurface();
  const GlyphAreas cut =
      together ? ClipGlyphs(source, std::span(glyphs, count), clipRect, Rect(0, 0, mWidth, mHeight)) : GlyphAreas{};
  if (cut.image != nullptr && cut.image != this) {
    cut.image->ScanAlpha();
    if (!NormalBlitOf(*this, *cut.image, color, false).surfaceCopy) {
      if (cut.areas.empty()) return;
      BltNormalSurfaceAreas(*cut.image, cut.areas, color, false);
      DropMemoryCopies();
      return;
    }
  }
  Image::BltGlyphs(source, glyphs, count, clipRect, color, drawMode);
}

void DDImage::BltNormalSurfaceAreas(MemoryImage& source, std::span<const BlitArea> areas, const Color& color,
                                    bool mirror) {
  MemoryImage* image = &source;
  const NormalBlit kind = NormalBlitOf(*this, source, color, mirror);
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels surface(mLockDesc, mSurfaceLayout);
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    if (kind.volatileBlend) {
      SourceTexels texels(*image);
      const bool fast = gDisplayRedHigh;
      for (const BlitArea& area : areas)
        for (int r = 0; r < area.dest.height; ++r) {
          const std::uint32_t* s = texels.Row(area.srcX, area.srcY + r, area.dest.width);
          Pixel* d = surface.At<Pixel>(area.dest.x, area.dest.y + r);
          for (int i = 0; i < area.dest.width; ++i)
            d[i] = static_cast<Pixel>(VolatileStore(surface, fast, d[i], s[i]));
        }
      return;
    }
    const std::uint32_t* native = image->GetNativeAlpha(&mSurfaceLayout);
    if (!kind.runLength) {
      NativeSource entries(*image, native, nullptr);
      const bool skipClear = image->mHasTrans;
      for (const BlitArea& area : areas)
        for (int r = 0; r < area.dest.height; ++r) {
          entries.StartRow(area.srcX, area.srcY + r);
          Pixel* d = surface.At<Pixel>(area.dest.x, area.dest.y + r);
          const std::uint32_t* s = entries.Entries(area.dest.width, false);
          skipClear ? CopyVisibleEntries(d, s, area.dest.width) : CopyEntries(d, s, area.dest.width);
        }
      return;
    }
    const NormalStores stores(surface, color);
    // Untinted onto 32-bit pixels, each entry's store is the blend's result
    // (an opaque entry blends to itself) or, for a transparent one, no store:
    // the rows are taken a register at a time, without the run table, whose
    // reads miss the cache about once a run.
    constexpr bool wide = sizeof(Pixel) == 4;
    const bool byRuns = !(wide && stores.White());
    NativeSource entries(*image, native, byRuns ? image->GetRLAlpha() : nullptr);
    const bool tintOpaque = static_cast<std::uint32_t>(color.alpha) == 255;
    // Tinted onto 8-8-8 pixels, the row is taken four entries at a time first.
    const bool tintRows = !mirror && !stores.White() && surface.red.mask == 0xFF0000 &&
                          surface.green.mask == 0xFF00 && surface.blue.mask == 0xFF;
    const TintedRows tinted(color);
    for (const BlitArea& area : areas) {
      const int width = area.dest.width;
      if constexpr (wide) {
        const std::uint32_t* direct = tintRows ? entries.Direct(area.srcX, area.srcY) : nullptr;
        if (direct != nullptr && tinted.OntoSurfaceRows(surface.At<Pixel>(area.dest.x, area.dest.y), surface.rowPixels,
                                                        direct, image->mWidth, static_cast<std::size_t>(width),
                                                        static_cast<std::size_t>(area.dest.height)))
          continue;
      }
      for (int r = 0; r < area.dest.height; ++r) {
        entries.StartRow(area.srcX, area.srcY + r);
        const std::uint32_t* row = entries.Entries(width, mirror);
        Pixel* dRow = surface.At<Pixel>(area.dest.x, area.dest.y + r);
        int i = 0;
        // An opaque start of a row, a background's whole row, is copied as it is
        // tested: the run table would cut it into runs of at most 255, each looked
        // up in a table far larger than the cache. The table gives the run from
        // any entry on, so the rest goes on from where the copy stopped.
        if (stores.White() && !mirror)
          i = static_cast<int>(CopyOpaqueEntries(dRow, row, static_cast<std::size_t>(width)));
        if constexpr (wide) {
          if (!byRuns) {
            BlendVisibleEntries(dRow + i, row + i, static_cast<std::size_t>(width - i));
            continue;
          }
          if (tintRows) i = static_cast<int>(tinted.OntoSurface(dRow, row, static_cast<std::size_t>(width)));
        }
        while (i < width) {
          const int n = std::min(entries.Run(i), width - i);
          // Mirrored, the run's entries sit reversed at the same place as its pixels.
          const int at = mirror ? width - i - n : i;
          StoreRun(dRow + at, row + at, n, stores, tintOpaque);
          i += n;
        }
      }
    }
  });
  UnlockSurface();
}

// What the normal blit of the picture stores, each entry by its own class
// (the run tables' runs are of one class each), without the picture's alpha
// scan, display copy and run tables, which a picture drawn once would pay
// for in full.
void DDImage::BltPicture(MemoryImage& picture, int x, int y, const Color& color) {
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels surface(mLockDesc, mSurfaceLayout);
  const std::uint32_t* bits = picture.GetBits();
  const NormalStores stores(surface, color);
  const bool tintOpaque = static_cast<std::uint32_t>(color.alpha) == 255;
  const int width = picture.mWidth;
  std::vector<std::uint32_t> entries(static_cast<std::size_t>(width));
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    for (int r = 0; r < picture.mHeight; ++r) {
      const std::uint32_t* row = entries.data();
      ToDisplayFormat(entries.data(), bits + static_cast<std::size_t>(r) * width, entries.size(), mSurfaceLayout);
      Pixel* d = surface.At<Pixel>(x, y + r);
      for (int i = 0; i < width;) {
        int n = 1;
        while (i + n < width && EntryClass(row[i + n]) == EntryClass(row[i])) ++n;
        StoreRun(d + i, row + i, n, stores, tintOpaque);
        i += n;
      }
    }
  });
  UnlockSurface();
}

void DDImage::BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltAddOrMultiply(source, x, y, srcRect, color, false, false);
}

void DDImage::BltAdditiveMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltAddOrMultiply(source, x, y, srcRect, color, false, true);
}

void DDImage::BltMultiply(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltAddOrMultiply(source, x, y, srcRect, color, true, false);
}

void DDImage::BltMultiplyMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
  BltAddOrMultiply(source, x, y, srcRect, color, true, true);
}

// Black runs, which cover every transparent area, are skipped; the colour
// does not enter a multiply.
void DDImage::BltAddOrMultiply(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool multiply,
                               bool mirror) {
  Rect src = srcRect;
  auto* image = dynamic_cast<MemoryImage*>(ResolveLinkedImage(source, src));
  if (mDrawNothing || image == nullptr) return;
  BlitArea area;
  if (!ClipBlit(src, Rect(0, 0, image->mWidth, image->mHeight), x, y, mirror, Rect(0, 0, mWidth, mHeight), area) ||
      !LockSurface())
    return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const std::uint32_t* native = image->GetNativeAlpha(&mSurfaceLayout);
  image->ScanAlpha();
  NativeSource entries(*image, native, image->GetRLAdditive(&mSurfaceLayout));
  const bool white = color == Color::White;
  const Tint tint(color);
  auto add = [&](std::uint32_t d, std::uint32_t v, const SurfaceChannel& ch, std::uint32_t k) {
    const std::uint32_t i = white ? ((d & ch.mask) + (v & ch.mask)) >> ch.shift
                                  : ((d & ch.mask) >> ch.shift) + ((((v & ch.mask) >> ch.shift) * k) >> 8);
    return static_cast<std::uint32_t>(ch.table[i]) << ch.shift;
  };
  auto times = [](std::uint32_t d, std::uint32_t v, const SurfaceChannel& ch) {
    return ((((d & ch.mask) >> ch.shift) * ((v & ch.mask) >> ch.shift)) >> ch.bits) << ch.shift;
  };
  WithPixelType(s, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    WalkRuns<Pixel>(s, entries, area, mirror, [&](int i, int n, Pixel* d, int step) {
      if ((entries.Entry(i) & 0xFFFFFF) == 0) return;
      for (int k = 0; k < n; ++k) {
        Pixel& p = d[k * step];
        const std::uint32_t v = entries.Entry(i + k);
        const std::uint32_t dv = p;
        p = static_cast<Pixel>(multiply ? times(dv, v, s.red) | times(dv, v, s.green) | times(dv, v, s.blue)
                                        : add(dv, v, s.red, tint.red) | add(dv, v, s.green, tint.green) |
                                              add(dv, v, s.blue, tint.blue));
      }
    });
  });
  UnlockSurface();
}

}  // namespace Kite
