/*
 * Turns 32-bit pixels into byte indices plus a colour table, by binary search in a sorted list of
 * the values met so far.
 */
#include "engine/BuildPalette.hpp"

#include <algorithm>
#include <cstddef>

namespace Kite {

bool BuildPalette(const std::uint32_t* bits, int width, int height, std::uint8_t* indices, std::uint32_t* table) {
  // The values seen so far, sorted, each with its index: at most nine
  // comparisons per pixel.
  std::uint32_t sorted[256];
  std::uint8_t sortedIndex[256];
  int count = 0;
  const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t value = bits[i];
    const int at = static_cast<int>(std::lower_bound(sorted, sorted + count, value) - sorted);
    if (at < count && sorted[at] == value) {
      indices[i] = sortedIndex[at];
      continue;
    }
    // 256 entries are all that a byte index can address.
    if (count == 256) return false;
    // Both arrays shift together so that each value keeps its index: with 10 and 30 known, 20 goes
    // to place 1 and gets index 2. Copying backwards keeps the overlapping ranges intact.
    std::copy_backward(sorted + at, sorted + count, sorted + count + 1);
    std::copy_backward(sortedIndex + at, sortedIndex + count, sortedIndex + count + 1);
    sorted[at] = value;
    sortedIndex[at] = static_cast<std::uint8_t>(count);
    table[count] = value;
    indices[i] = static_cast<std::uint8_t>(count);
    ++count;
  }
  return true;
}

}  // namespace Kite
