#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace Kite {

// A polygon's vertices, with room for 100 of them inside the list so that the
// usual polygon allocates nothing. Growing past the room moves the vertices to
// a heap array of twice the capacity; the inline room is then left unused.
template <typename Vertex>
class VertexList {
 public:
  static constexpr std::size_t InlineCapacity = 100;

  VertexList() = default;
  VertexList(const VertexList& other) { *this = other; }
  VertexList& operator=(const VertexList& other) {
    if (this == &other) return *this;
    Reserve(other.mCount);
    std::copy(other.data(), other.data() + other.mCount, data());
    mCount = other.mCount;
    return *this;
  }

  void Append(const Vertex& vertex) {
    if (mCount == mCapacity) Grow(mCapacity * 2);
    data()[mCount++] = vertex;
  }
  // Makes the capacity at least count; the vertices stay.
  void Reserve(std::size_t count) {
    if (count > mCapacity) Grow(count);
  }
  void Clear() { mCount = 0; }

  std::size_t Count() const { return mCount; }
  std::size_t Capacity() const { return mCapacity; }
  Vertex* data() { return mHeap ? mHeap.get() : mInline.data(); }
  const Vertex* data() const { return mHeap ? mHeap.get() : mInline.data(); }
  Vertex& operator[](std::size_t i) { return data()[i]; }
  const Vertex& operator[](std::size_t i) const { return data()[i]; }

 private:
  // The count is read before the allocation: the compiler cannot tell that
  // the allocation leaves the list alone, and with a count read afterwards it
  // warns of copies it cannot bound.
  void Grow(std::size_t capacity) {
    const std::size_t count = mCount;
    auto heap = std::make_unique<Vertex[]>(capacity);
    std::copy(data(), data() + count, heap.get());
    mHeap = std::move(heap);
    mCapacity = capacity;
  }

  std::array<Vertex, InlineCapacity> mInline{};
  std::unique_ptr<Vertex[]> mHeap;
  std::size_t mCount = 0;
  std::size_t mCapacity = InlineCapacity;
};

}  // namespace Kite
