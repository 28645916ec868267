#pragma once

// What the software blitters read of their source image.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/MemoryImage.hpp"

namespace Kite {

// Follows the source's links to the image that holds the pixels, moving the
// source rectangle by each link's offset; null for a null source.
Image* ResolveLinkedImage(Image* source, Rect& srcRect);
// Follows the source's links to the image that holds the pixels, moving the
// source rectangle by each link's offset; null when that image is not an
// in-memory one.
MemoryImage* ResolveSource(Image* source, Rect& srcRect);

// Follows a texture's links to the image that holds its pixels; the factors
// map coordinates over the linked texture onto that image's.
Image* ResolveTexture(Image* texture, float& uOffset, float& vOffset, float& uScale, float& vScale);

// The visible part of a blit: the destination rectangle and where its first
// row starts in the source (the source always runs left to right).
struct BlitArea {
  Rect dest;
  int srcX = 0;
  int srcY = 0;
};

// Cuts the source rectangle to the source's bounds and the placed rectangle to
// the destination's. Source columns falling off the destination's left come off
// the source's left; mirrored, off its right, so that the visible part of a
// mirrored image is the mirror of the visible part of the plain one. False
// when nothing shows.
bool ClipBlit(const Rect& srcRect, const Rect& sourceBounds, int x, int y, bool mirror, const Rect& destBounds,
              BlitArea& area);

// The in-memory image behind a glyph source and the visible parts of its
// glyphs (Image::BltGlyphs), each cut once against the clip, the bounds and
// the image: the areas ClipBlit finds after the cut to the clip. The image is
// null when the source has no in-memory image, or when a number of a glyph or
// of the source's links lies so far from zero that the blits' chain of
// saturating cuts could give another area: the caller then blits glyph by
// glyph. The areas stay until the thread's next call.
struct GlyphAreas {
  MemoryImage* image = nullptr;
  std::span<const BlitArea> areas;
};
GlyphAreas ClipGlyphs(Image* source, std::span<const GlyphBlit> glyphs, const Rect& clipRect, const Rect& destBounds);

// The texels of a source: from its palette when it has one (the palette form
// stays), else from its 32-bit form.
class SourceTexels {
 public:
  explicit SourceTexels(MemoryImage& image);

  std::uint32_t At(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
    return bits_ != nullptr ? bits_[at] : palette_[indices_[at]];
  }
  // The rows lie one after the other in the source (it has no palette).
  bool Direct() const { return bits_ != nullptr; }
  // count texels of row y from column x, one after the other.
  const std::uint32_t* Row(int x, int y, int count) {
    const std::size_t start = static_cast<std::size_t>(y) * width_ + x;
    return bits_ != nullptr ? bits_ + start : PaletteRow(start, count);
  }

 private:
  const std::uint32_t* PaletteRow(std::size_t start, int count);

  const std::uint32_t* bits_ = nullptr;
  const std::uint32_t* palette_ = nullptr;
  const std::uint8_t* indices_ = nullptr;
  int width_;
  std::vector<std::uint32_t> row_;
};

}  // namespace Kite
