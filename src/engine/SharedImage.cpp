#include "engine/SharedImage.hpp"

#include "engine/ImageHost.hpp"
#include "engine/MemoryImage.hpp"

namespace Kite {

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry) { Take(entry); }

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other) : mUnsharedImage(other.mUnsharedImage) {
  Take(other.mSharedImage);
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other) { return *this = other.mSharedImage; }

// The new reference is counted before the old one goes, so assigning a handle
// its own entry never lets the count touch 0.
SharedImageHandle& SharedImageHandle::operator=(SharedImageEntry* entry) {
  if (entry != nullptr) ++entry->refCount;
  Release();
  mSharedImage = entry;
  return *this;
}

SharedImageHandle& SharedImageHandle::operator=(MemoryImage* unshared) {
  Release();
  mUnsharedImage = unshared;
  return *this;
}

void SharedImageHandle::Release() {
  if (mOwnsUnshared) delete mUnsharedImage;
  mUnsharedImage = nullptr;
  if (mSharedImage != nullptr && --mSharedImage->refCount == 0 && gImageHost != nullptr)
    gImageHost->NoteUnusedSharedImages();
  mSharedImage = nullptr;
}

SharedImageHandle::operator MemoryImage*() const {
  if (mUnsharedImage != nullptr) return mUnsharedImage;
  return mSharedImage != nullptr ? mSharedImage->image : nullptr;
}

void SharedImageHandle::Take(SharedImageEntry* entry) {
  mSharedImage = entry;
  if (entry != nullptr) ++entry->refCount;
}

}  // namespace Kite
