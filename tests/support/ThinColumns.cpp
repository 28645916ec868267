/*
 * Paints the alternating columns and sums up, from the green channel alone, what a resize left of
 * them in one row.
 */
#include "support/ThinColumns.hpp"

namespace test_support {

void FillThinColumns(std::uint32_t* argb, int pitch, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) argb[y * (pitch / 4) + x] = x % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
}

ShrunkColumns ReadShrunkColumns(const std::vector<std::uint32_t>& row) {
  ShrunkColumns seen;
  double sum = 0;
  for (const std::uint32_t pixel : row) {
    const int green = static_cast<int>(pixel >> 8 & 0xFF);
    ++seen.pixels;
    if (green >= 0x20 && green <= 0xE0) ++seen.greys;
    sum += green;
  }
  // An empty row reports 0 here, as 0.0 / 0 would give NaN.
  seen.mean = seen.pixels > 0 ? sum / seen.pixels : 0;
  return seen;
}

}  // namespace test_support
