/*
 * Prepares the source side of software blits. Images may be links into larger ones, so the resolve
 * functions walk the chain to the image with the pixels and carry rectangles or texture
 * coordinates along. ClipBlit and ClipGlyphs reduce a blit to the part that lies in both source
 * and destination, and SourceTexels hands out 32-bit texels, looked up in a palette or read
 * directly.
 */
#include "engine/SoftwareSource.hpp"

#include <algorithm>
#include <limits>

#include "engine/Truncate.hpp"

namespace Kite {

Image* ResolveLinkedImage(Image* source, Rect& srcRect) {
  while (source != nullptr && source->mLinkedImage != nullptr) {
    srcRect.x = SaturatingAdd(srcRect.x, source->mLinkRect.x);
    srcRect.y = SaturatingAdd(srcRect.y, source->mLinkRect.y);
    source = source->mLinkedImage;
  }
  return source;
}

MemoryImage* ResolveSource(Image* source, Rect& srcRect) {
  return dynamic_cast<MemoryImage*>(ResolveLinkedImage(source, srcRect));
}

// Each step rewrites offset and scale into the parent's coordinates: from offset 0 and scale 1, a
// 64 wide texture at x 32 of a 256 wide parent gets offset 0.125 and scale 0.25. The caller must
// set the starting values, as they are built upon.
Image* ResolveTexture(Image* texture, float& uOffset, float& vOffset, float& uScale, float& vScale) {
  while (texture != nullptr && texture->mLinkedImage != nullptr) {
    const Image& parent = *texture->mLinkedImage;
    const auto parentWidth = static_cast<float>(parent.mWidth), parentHeight = static_cast<float>(parent.mHeight);
    uOffset = uOffset * static_cast<float>(texture->mWidth) / parentWidth + static_cast<float>(texture->mLinkRect.x) / parentWidth;
    vOffset = vOffset * static_cast<float>(texture->mHeight) / parentHeight + static_cast<float>(texture->mLinkRect.y) / parentHeight;
    uScale *= static_cast<float>(texture->mWidth) / parentWidth;
    vScale *= static_cast<float>(texture->mHeight) / parentHeight;
    texture = texture->mLinkedImage;
  }
  return texture;
}

bool ClipBlit(const Rect& srcRect, const Rect& sourceBounds, int x, int y, bool mirror, const Rect& destBounds,
              BlitArea& area) {
  const Rect src = srcRect.Intersection(sourceBounds);
  if (src.width <= 0 || src.height <= 0) return false;
  // Columns missing from the source shift the placed image: when a rectangle starts 2 columns
  // before the source, the plain image moves right by 2, but a mirrored one has that gap at its
  // right end and stays at x.
  const std::int64_t left = std::int64_t{x} + (mirror ? (std::int64_t{srcRect.x} + srcRect.width) - (src.x + src.width)
                                                      : std::int64_t{src.x} - srcRect.x);
  const std::int64_t top = std::int64_t{y} + src.y - srcRect.y;
  if (left < std::numeric_limits<int>::min() || left > std::numeric_limits<int>::max() ||
      top < std::numeric_limits<int>::min() || top > std::numeric_limits<int>::max())
    return false;
  const Rect placed(static_cast<int>(left), static_cast<int>(top), src.width, src.height);
  area.dest = placed.Intersection(destBounds);
  if (area.dest.width <= 0 || area.dest.height <= 0) return false;
  area.srcY = src.y + area.dest.y - placed.y;
  // A mirrored row starts at the source column shown at its right end, so only a cut there moves
  // srcX: 3 columns lost on the right give src.x + 3, while any lost on the left leave src.x.
  area.srcX = mirror ? src.x + (placed.x + placed.width) - (area.dest.x + area.dest.width)
                     : src.x + area.dest.x - placed.x;
  return true;
}

GlyphAreas ClipGlyphs(Image* source, std::span<const GlyphBlit> glyphs, const Rect& clipRect, const Rect& destBounds) {
  // Sums of the few numbers held to this reach stay below 2^31, so the casts to int further down
  // lose nothing.
  constexpr std::int64_t kReach = std::int64_t{1} << 28;
  const auto near = [](std::int64_t v) { return v >= -kReach && v <= kReach; };
  std::int64_t linkX = 0, linkY = 0;
  for (; source != nullptr && source->mLinkedImage != nullptr; source = source->mLinkedImage) {
    linkX += source->mLinkRect.x;
    linkY += source->mLinkRect.y;
    if (!near(linkX) || !near(linkY)) return {};
  }
  auto* image = dynamic_cast<MemoryImage*>(source);
  if (image == nullptr) return {};
  const Rect cut = clipRect.Intersection(destBounds);
  const std::int64_t cutRight = std::int64_t{cut.x} + cut.width, cutBottom = std::int64_t{cut.y} + cut.height;
  thread_local std::vector<BlitArea> areas;
  areas.clear();
  for (const GlyphBlit& glyph : glyphs) {
    const Rect& src = glyph.src;
    if (!near(glyph.x) || !near(glyph.y) || !near(src.x) || !near(src.y) || !near(src.width) || !near(src.height))
      return {};
    // Where the source image's top left corner lands.
    const std::int64_t originX = glyph.x - (src.x + linkX), originY = glyph.y - (src.y + linkY);
    const std::int64_t left = std::max({std::int64_t{glyph.x}, std::int64_t{cut.x}, originX});
    const std::int64_t top = std::max({std::int64_t{glyph.y}, std::int64_t{cut.y}, originY});
    const std::int64_t right = std::min({std::int64_t{glyph.x} + src.width, cutRight, originX + image->mWidth});
    const std::int64_t bottom = std::min({std::int64_t{glyph.y} + src.height, cutBottom, originY + image->mHeight});
    // A glyph out of sight is dropped. With none left the image is still set, which tells the
    // caller that nothing shows rather than to blit glyph by glyph.
    if (right <= left || bottom <= top) continue;
    areas.push_back(BlitArea{Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                  static_cast<int>(bottom - top)),
                             static_cast<int>(left - originX), static_cast<int>(top - originY)});
  }
  return {image, areas};
}

SourceTexels::SourceTexels(MemoryImage& image) : width_(image.mWidth) {
  if (image.mPalette && image.mPaletteIndices) {
    palette_ = image.mPalette.get();
    indices_ = image.mPaletteIndices.get();
  } else {
    bits_ = image.GetBits();
  }
}

// The result lies in this object's own buffer, so the next palette row overwrites it.
const std::uint32_t* SourceTexels::PaletteRow(std::size_t start, int count) {
  row_.resize(count);
  for (int i = 0; i < count; ++i) row_[i] = palette_[indices_[start + i]];
  return row_.data();
}

}  // namespace Kite
