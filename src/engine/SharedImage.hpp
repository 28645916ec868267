#pragma once

#include <cstdint>

namespace Kite {

class MemoryImage;

// One image of the application's shared-image table and the number of handles
// that refer to it. The table owns the image; handles only count.
struct SharedImageEntry {
  MemoryImage* image = nullptr;
  std::int32_t refCount = 0;
};

// A counted reference to a shared image, or a holder of an image the
// application does not manage. When the last handle of an entry lets go, the
// application is told that its table needs cleaning (the image goes there).
class SharedImageHandle {
 public:
  SharedImageHandle() = default;
  SharedImageHandle(SharedImageEntry* entry);
  // The same entry, one more reference; the unshared image is shared, not owned.
  SharedImageHandle(const SharedImageHandle& other);
  ~SharedImageHandle() { Release(); }

  // Takes the other's entry only, never its unshared image.
  SharedImageHandle& operator=(const SharedImageHandle& other);
  SharedImageHandle& operator=(SharedImageEntry* entry);
  SharedImageHandle& operator=(MemoryImage* unshared);

  // Lets go of the entry (and deletes the unshared image when owning it); a
  // second release does nothing.
  void Release();
  // The unshared image when held, else the entry's image, else null.
  operator MemoryImage*() const;

  SharedImageEntry* mSharedImage = nullptr;
  MemoryImage* mUnsharedImage = nullptr;
  bool mOwnsUnshared = false;

 private:
  void Take(SharedImageEntry* entry);
};

}  // namespace Kite
