#pragma once

#include <atomic>
#include <cstdint>

namespace Kite {

class MemoryImage;

// One cached shared image of the application and the references to it.
struct SharedImageEntry {
  MemoryImage* image = nullptr;
  std::atomic<std::int32_t> refCount{0};
};

// A counted reference to a shared image. Making or copying one adds to the
// entry's count; releasing it (also by destruction) deletes its own image,
// takes one from the count and, at 0, tells the application that the next
// update may delete the cached image. It stands for its own image when it has
// one, else for the entry's.
class SharedImageHandle {
 public:
  SharedImageHandle() = default;
  explicit SharedImageHandle(SharedImageEntry* entry, MemoryImage* ownImage = nullptr);
  SharedImageHandle(const SharedImageHandle& other);
  SharedImageHandle& operator=(const SharedImageHandle& other);
  ~SharedImageHandle() { Release(); }

  void Release();
  MemoryImage* Image() const;
  operator MemoryImage*() const { return Image(); }
  SharedImageEntry* Entry() const { return entry; }

 private:
  SharedImageEntry* entry = nullptr;
  MemoryImage* ownImage = nullptr;
};

}  // namespace Kite
