/*
 * Counts the handles on cached images so that the application can drop an image at an update after
 * the last one lets go, while a handle's own image is deleted as soon as that handle releases.
 */
#include "engine/SharedImage.hpp"

#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"

namespace Kite {

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry, MemoryImage* ownImage)
    : entry(entry), ownImage(ownImage) {
  if (entry != nullptr) ++entry->refCount;
}

// The copy gets no own image, since both handles would then delete it; it stands for the entry's
// image.
SharedImageHandle::SharedImageHandle(const SharedImageHandle& other) : entry(other.entry) {
  if (entry != nullptr) ++entry->refCount;
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other) {
  // Releasing first would clear the very entry that is to be copied.
  if (this == &other) return *this;
  Release();
  entry = other.entry;
  if (entry != nullptr) ++entry->refCount;
  return *this;
}

void SharedImageHandle::Release() {
  delete ownImage;
  ownImage = nullptr;
  if (entry == nullptr) return;
  // The cached image goes at the next update, not now: it may still be drawn.
  if (--entry->refCount == 0 && gAppBase != nullptr) gAppBase->sharedImagesReleased = true;
  entry = nullptr;
}

MemoryImage* SharedImageHandle::Image() const {
  if (ownImage != nullptr) return ownImage;
  return entry != nullptr ? entry->image : nullptr;
}

}  // namespace Kite
