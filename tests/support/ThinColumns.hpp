#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// Columns one pixel wide, black and white in turn: the finest detail a picture holds, as the stems of
// small letters. Fills a width × height picture of 0xAARRGGBB words, rows `pitch` bytes apart.
void FillThinColumns(std::uint32_t* argb, int pitch, int width, int height);

// What a shrinking made of the columns, read across one row of the result (0x??RRGGBB words, green
// channel): how many pixels are grey (an eighth to seven eighths of white) and the row's mean. Filtered,
// each pixel mixes the columns it covers: most are grey and the mean stays near half of white. Shrunk by
// copying the nearest pixel, every pixel is black or white, some columns dropped, others doubled.
struct ShrunkColumns {
  int pixels = 0;
  int greys = 0;
  double mean = 0;
};
ShrunkColumns ReadShrunkColumns(const std::vector<std::uint32_t>& row);

}  // namespace test_support
