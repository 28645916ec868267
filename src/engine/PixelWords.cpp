#include "engine/PixelWords.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Kite {

namespace {

PixelWords Checked(void* words) {
  if (words == nullptr) throw std::bad_alloc();
  return PixelWords(static_cast<std::uint32_t*>(words));
}

}  // namespace

// malloc(0) may give null: an empty request still takes one word. A count
// whose size in bytes overflows is refused, as new[] refuses it.
PixelWords AllocatePixelWords(std::size_t count) {
  if (count > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
  return Checked(std::malloc(std::max<std::size_t>(count, 1) * sizeof(std::uint32_t)));
}

PixelWords ZeroedPixelWords(std::size_t count) {
  return Checked(std::calloc(std::max<std::size_t>(count, 1), sizeof(std::uint32_t)));
}

}  // namespace Kite
