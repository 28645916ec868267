// Software blits of in-memory images at integer positions: normal and
// additive, tinted, mirrored. The source rectangle is cut to the source image
// and the destination to this image before any pixel is read or written.
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "engine/PixelRows.hpp"
#include "engine/SoftwareBlend.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/TintedRows.hpp"

namespace Kite {

namespace {

// A row of the per-pixel path: each texel over its pixel with its own alpha,
// split rounding.
template <int Step>
void RowOver(std::uint32_t* d, const std::uint32_t* s, int count) {
  for (int i = 0; i < count; ++i, d += Step) {
    const std::uint32_t a = s[i] >> 24;
    if (a != 0) *d = BlendSplit(*d, s[i], a);
  }
}

// The same with the texel's alpha scaled by the colour's and its channels by
// the colour's; grey colours scale red and blue in one multiply.
template <int Step>
void RowOverTinted(std::uint32_t* d, const std::uint32_t* s, int count, const Color& color) {
  const auto cR = static_cast<std::uint32_t>(color.red), cG = static_cast<std::uint32_t>(color.green);
  const auto cB = static_cast<std::uint32_t>(color.blue), cA = static_cast<std::uint32_t>(color.alpha);
  const bool grey = color.red == color.green && color.green == color.blue;
  for (int i = 0; i < count; ++i, d += Step) {
    const std::uint32_t t = s[i];
    const std::uint32_t a = (t >> 24) * cA / 255;
    if (a == 0) continue;
    const OverWeights k = SourceOverWeights(*d >> 24, a);
    const std::uint32_t p = *d;
    std::uint32_t rgb;
    if (grey) {
      rgb = (((((p & 0xFF00FF) * k.dest) >> 8) + (((((t & 0xFF00FF) * cR) >> 8) & 0xFF00FF) * k.source >> 8)) &
             0xFF00FF) |
            (((((p & 0xFF00) * k.dest) >> 8) + (((t & 0xFF00) * cR * k.source) >> 16)) & 0xFF00);
    } else {
      rgb = (((((p & 0xFF) * k.dest) >> 8) + (((t & 0xFF) * k.source * cB) >> 16)) & 0xFF) |
            (((((p & 0xFF00) * k.dest) >> 8) + (((t & 0xFF00) * k.source * cG) >> 16)) & 0xFF00) |
            (((((p & 0xFF0000) * k.dest) >> 8) + (((((t & 0xFF0000) * k.source) >> 8) * cR) >> 8)) & 0xFF0000);
    }
    *d = k.alpha << 24 | rgb;
  }
}

// The run-length path over an opaque destination, mirrored (BlendRunsOverOpaque
// draws the plain rows): opaque runs are copied, transparent runs skipped, the
// others blended pixel by pixel. Runs are cut at the visible width.
void RowRunsMirrored(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* runs, int count) {
  while (count > 0) {
    const int run = std::min<int>(std::max<int>(*runs, 1), count);
    const std::uint32_t a = *s >> 24;
    if (a == 255) {
      for (int i = 0; i < run; ++i) d[-i] = s[i];
    } else if (a != 0) {
      for (int i = 0; i < run; ++i) d[-i] = BlendOverOpaque(d[-i], s[i]);
    }
    d -= run;
    s += run;
    runs += run;
    count -= run;
  }
}

// The per-channel addends of an additive blit, from the texel and its alpha.
struct Addends {
  std::int64_t red, green, blue;
};

template <int Step, class AddendsOf>
void RowAdd(std::uint32_t* d, const std::uint32_t* s, int count, AddendsOf addendsOf) {
  for (int i = 0; i < count; ++i, d += Step) {
    const Addends add = addendsOf(s[i]);
    *d = AddSaturated(*d, add.red, add.green, add.blue);
  }
}

// The source image behind a blit and the visible part; null when nothing shows.
MemoryImage* PrepareBlit(Image* source, int x, int y, const Rect& srcRect, bool mirror, const Rect& destBounds,
                         BlitArea& area) {
  Rect src = srcRect;
  MemoryImage* image = ResolveSource(source, src);
  if (image == nullptr || !ClipBlit(src, Rect(0, 0, image->mWidth, image->mHeight), x, y, mirror, destBounds, area))
    return nullptr;
  return image;
}

// Runs rowOf(destination row, source row start, count) for every row of the
// area, the destination row starting at its right end when mirrored.
template <class RowOf>
void ForEachRow(std::uint32_t* bits, int pitch, const BlitArea& area, bool mirror, RowOf rowOf) {
  for (int r = 0; r < area.dest.height; ++r) {
    std::uint32_t* row = bits + static_cast<std::size_t>(area.dest.y + r) * pitch + area.dest.x;
    rowOf(mirror ? row + area.dest.width - 1 : row, area.srcY + r);
  }
}

}  // namespace

void MemoryImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (drawMode == 0)
    BltNormal(source, x, y, srcRect, color, false);
  else if (drawMode == 1)
    BltAdditive(source, x, y, srcRect, color, false);
}

void MemoryImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (drawMode == 0)
    BltNormal(source, x, y, srcRect, color, true);
  else if (drawMode == 1)
    BltAdditive(source, x, y, srcRect, color, true);
}

void MemoryImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                       int drawMode) {
  Rect src = srcRect;
  MemoryImage* image = ResolveSource(source, src);
  if (image != nullptr) BltRotated(image, x, y, src, clipRect, color, drawMode, 0.0, 0, 0);
}

void MemoryImage::BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror) {
  BlitArea area;
  MemoryImage* image = PrepareBlit(source, x, y, srcRect, mirror, Rect(0, 0, mWidth, mHeight), area);
  if (image != nullptr) BltNormalAreas(*image, std::span(&area, 1), color, mirror);
}

void MemoryImage::BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect,
                            const Color& color, int drawMode) {
  const GlyphAreas cut =
      drawMode == 0 ? ClipGlyphs(source, std::span(glyphs, count), clipRect, Rect(0, 0, mWidth, mHeight)) : GlyphAreas{};
  if (cut.image == nullptr || cut.image == this) {
    Image::BltGlyphs(source, glyphs, count, clipRect, color, drawMode);
    return;
  }
  if (!cut.areas.empty()) BltNormalAreas(*cut.image, cut.areas, color, false);
}

void MemoryImage::BltNormalAreas(MemoryImage& image, std::span<const BlitArea> areas, const Color& color,
                                 bool mirror) {
  // The destination's flags as they stand: an opaque canvas takes the run-length path.
  const bool perPixel = mHasAlpha || mHasTrans || color != Color::White;
  const std::uint8_t* runs = perPixel ? nullptr : image.GetRLAlpha();
  const TintedRows tinted(color);
  SourceTexels texels(image);
  std::uint32_t* bits = GetBits();
  // Tinted rows straight from the source's pixels are taken a whole area at a time.
  const bool tintedAreas = perPixel && color != Color::White && !mirror && texels.Direct();
  thread_local std::vector<std::size_t> done;
  for (const BlitArea& area : areas) {
    const int width = area.dest.width;
    if (tintedAreas) {
      std::uint32_t* d = bits + static_cast<std::size_t>(area.dest.y) * mWidth + area.dest.x;
      const std::uint32_t* s = texels.Row(area.srcX, area.srcY, width);
      done.resize(static_cast<std::size_t>(area.dest.height));
      tinted.OverOpaqueRows(d, mWidth, s, image.mWidth, width, done.size(), done.data());
      for (std::size_t r = 0; r < done.size(); ++r, d += mWidth, s += image.mWidth)
        if (done[r] < static_cast<std::size_t>(width))
          RowOverTinted<1>(d + done[r], s + done[r], width - static_cast<int>(done[r]), color);
      continue;
    }
    ForEachRow(bits, mWidth, area, mirror, [&](std::uint32_t* d, int sy) {
      const std::uint32_t* s = texels.Row(area.srcX, sy, width);
      if (!perPixel) {
        const std::uint8_t* rowRuns = runs + static_cast<std::size_t>(sy) * image.mWidth + area.srcX;
        mirror ? RowRunsMirrored(d, s, rowRuns, width) : BlendRunsOverOpaque(d, s, rowRuns, width);
      } else if (color == Color::White) {
        mirror ? RowOver<-1>(d, s, width) : RowOver<1>(d, s, width);
      } else if (mirror) {
        RowOverTinted<-1>(d, s, width, color);
      } else {
        const int done = static_cast<int>(tinted.OverOpaque(d, s, static_cast<std::size_t>(width)));
        RowOverTinted<1>(d + done, s + done, width - done, color);
      }
    });
  }
  NoteBitsChanged();
}

// Clipped like the normal blit. A source without translucent pixels adds its
// whole colour, its transparent pixels' included.
void MemoryImage::BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror) {
  BlitArea area;
  MemoryImage* image = PrepareBlit(source, x, y, srcRect, mirror, Rect(0, 0, mWidth, mHeight), area);
  if (image == nullptr) return;
  image->ScanAlpha();
  const bool sourceAlpha = image->mHasAlpha;
  const bool white = color == Color::White;
  auto scaled = [&color](int c) { return std::int64_t{c} * color.alpha / 255; };
  const std::int64_t kR = scaled(color.red), kG = scaled(color.green), kB = scaled(color.blue);
  SourceTexels texels(*image);
  std::uint32_t* bits = GetBits();
  const int width = area.dest.width;
  ForEachRow(bits, mWidth, area, mirror, [&](std::uint32_t* d, int sy) {
    const std::uint32_t* s = texels.Row(area.srcX, sy, width);
    auto row = [&](auto addendsOf) { mirror ? RowAdd<-1>(d, s, width, addendsOf) : RowAdd<1>(d, s, width, addendsOf); };
    if (white && !mirror) {
      sourceAlpha ? AddAlphaWeightedPixels(d, s, width) : AddPixels(d, s, width);
    } else if (white) {
      for (int i = 0; i < width; ++i) d[-i] = AddSaturatedRGB(d[-i], sourceAlpha ? AlphaWeighted(s[i]) : s[i] & 0xFFFFFF);
    } else if (sourceAlpha) {
      row([=](std::uint32_t t) {
        const std::int64_t a = t >> 24;
        return Addends{(t >> 16 & 0xFF) * kR * a >> 16, (t >> 8 & 0xFF) * kG * a >> 16,
                       (((t & 0xFF) * kB) >> 8) * a >> 8};
      });
    } else {
      row([=](std::uint32_t t) {
        return Addends{(t >> 16 & 0xFF) * kR >> 8, (t >> 8 & 0xFF) * kG >> 8, (t & 0xFF) * kB >> 8};
      });
    }
  });
  NoteBitsChanged();
}

}  // namespace Kite
