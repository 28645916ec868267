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
  area.srcX = mirror ? src.x + (placed.x + placed.width) - (area.dest.x + area.dest.width)
                     : src.x + area.dest.x - placed.x;
  return true;
}

SourceTexels::SourceTexels(MemoryImage& image) : width_(image.mWidth) {
  if (image.mPalette && image.mPaletteIndices) {
    palette_ = image.mPalette.get();
    indices_ = image.mPaletteIndices.get();
  } else {
    bits_ = image.GetBits();
  }
}

const std::uint32_t* SourceTexels::Row(int x, int y, int count) {
  const std::size_t start = static_cast<std::size_t>(y) * width_ + x;
  if (bits_ != nullptr) return bits_ + start;
  row_.resize(count);
  for (int i = 0; i < count; ++i) row_[i] = palette_[indices_[start + i]];
  return row_.data();
}

}  // namespace Kite
