#include "engine/SoftwareSource.hpp"

#include "engine/Truncate.hpp"

namespace Kite {

MemoryImage* ResolveSource(Image* source, Rect& srcRect) {
  while (source->mLinkedImage != nullptr) {
    srcRect.x = SaturatingAdd(srcRect.x, source->mLinkRect.x);
    srcRect.y = SaturatingAdd(srcRect.y, source->mLinkRect.y);
    source = source->mLinkedImage;
  }
  return dynamic_cast<MemoryImage*>(source);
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
