#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Kite {

// 32-bit pixels from the C allocator. The picture decoders and the in-memory
// images hold their pixels this one way, so that a decoded picture passes to
// its image without a copy, and zeroed memory can come straight from the
// system, untouched until it is written.
struct FreePixelWords {
  void operator()(std::uint32_t* words) const { std::free(words); }
};
using PixelWords = std::unique_ptr<std::uint32_t[], FreePixelWords>;

// count words, left as they come; std::bad_alloc when there is no memory.
PixelWords AllocatePixelWords(std::size_t count);
// count words, all 0.
PixelWords ZeroedPixelWords(std::size_t count);

}  // namespace Kite
