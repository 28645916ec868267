#include "engine/shell_cursors.hpp"

#include <cstdint>
#include <vector>

namespace Kite {

namespace {

constexpr int cursorSize = 32;
constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t white = 0xFFFFFFFFu;

bool InBox(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// A pointing hand: the index finger up to the hot spot, three folded fingers
// and the thumb beside a palm.
bool PointingHand(int x, int y) {
  return InBox(x, y, 10, 4, 13, 16) ||   // index finger, its tip at (11, 4)
         InBox(x, y, 14, 10, 16, 16) ||  // folded fingers
         InBox(x, y, 17, 11, 19, 16) || InBox(x, y, 20, 12, 22, 17) ||
         InBox(x, y, 6, 13, 9, 18) ||    // thumb
         InBox(x, y, 8, 16, 22, 25);     // palm
}

// An open hand: four fingers spread above the palm around the hot spot, the
// thumb to the left.
bool OpenHand(int x, int y) {
  return InBox(x, y, 9, 5, 11, 14) || InBox(x, y, 13, 3, 15, 14) || InBox(x, y, 17, 4, 19, 14) ||
         InBox(x, y, 21, 7, 23, 15) ||  // fingers
         InBox(x, y, 5, 12, 8, 18) ||   // thumb
         InBox(x, y, 8, 13, 23, 24);    // palm
}

// The shape in white with a one-pixel black outline around it.
platform::CursorHandle MakeCursor(bool (*inside)(int, int), int hotX, int hotY) {
  std::vector<std::uint32_t> pixels(cursorSize * cursorSize, 0);
  for (int y = 0; y < cursorSize; ++y) {
    for (int x = 0; x < cursorSize; ++x) {
      if (inside(x, y)) {
        pixels[y * cursorSize + x] = white;
        continue;
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (inside(x + dx, y + dy)) pixels[y * cursorSize + x] = black;
    }
  }
  return platform::create_cursor(pixels.data(), cursorSize, cursorSize, hotX, hotY);
}

}  // namespace

platform::CursorHandle CreateHandCursor() { return MakeCursor(PointingHand, 11, 4); }

platform::CursorHandle CreateDragCursor() { return MakeCursor(OpenHand, 15, 10); }

}  // namespace Kite
