#include "engine/MemoryImage.hpp"

#include <algorithm>

#include "engine/KiteAppBase.hpp"

namespace Kite {

MemoryImage::MemoryImage() {
  if (gAppBase != nullptr) gAppBase->AddMemoryImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : width(other.width),
      height(other.height),
      bits(const_cast<MemoryImage&>(other).GetBits(), const_cast<MemoryImage&>(other).GetBits() + other.width * other.height),
      flagForced(other.flagForced),
      flagHasTrans(other.flagHasTrans),
      flagHasAlpha(other.flagHasAlpha),
      flagVolatile(other.flagVolatile) {
  if (gAppBase != nullptr) gAppBase->AddMemoryImage(this);
}

MemoryImage::~MemoryImage() {
  if (gAppBase != nullptr) gAppBase->RemoveMemoryImage(this);
}

void MemoryImage::Create(int newWidth, int newHeight) {
  bits.clear();
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
}

void MemoryImage::ZeroPixels() {
  bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  FlagChanged();
}

std::uint32_t* MemoryImage::GetBits() {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bits.size() != count) bits.assign(count, 0);
  return bits.data();
}

void MemoryImage::CopyInPixels(const std::uint32_t* pixels, int newWidth, int newHeight, bool) {
  Create(newWidth, newHeight);
  bits.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  FlagChanged();
}

void MemoryImage::SetTransAlpha(bool transparent, bool alpha) {
  flagHasTrans = transparent;
  flagHasAlpha = alpha;
  flagForced = true;
}

}  // namespace Kite
