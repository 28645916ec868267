#pragma once

// What the software blitters read of their source image.

#include <cstdint>
#include <vector>

#include "engine/MemoryImage.hpp"

namespace Kite {

// Follows the source's links to the image that holds the pixels, moving the
// source rectangle by each link's offset; null when that image is not an
// in-memory one.
MemoryImage* ResolveSource(Image* source, Rect& srcRect);

// The texels of a source: from its palette when it has one (the palette form
// stays), else from its 32-bit form.
class SourceTexels {
 public:
  explicit SourceTexels(MemoryImage& image);

  std::uint32_t At(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
    return bits_ != nullptr ? bits_[at] : palette_[indices_[at]];
  }
  // count texels of row y from column x, one after the other.
  const std::uint32_t* Row(int x, int y, int count);

 private:
  const std::uint32_t* bits_ = nullptr;
  const std::uint32_t* palette_ = nullptr;
  const std::uint8_t* indices_ = nullptr;
  int width_;
  std::vector<std::uint32_t> row_;
};

}  // namespace Kite
