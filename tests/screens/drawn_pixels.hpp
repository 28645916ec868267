// What a drawing leaves on a sheet of one key colour, read back pixel by
// pixel from the software display's graphics: which pixels it covered, their
// box, and how many it shares with another drawing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace screens_test {

class DrawnPixels {
 public:
  DrawnPixels(int width, int height, const std::function<void(Kite::Graphics&)>& draw) : width_(width) {
    Kite::MemoryImage sheet;
    sheet.Create(width, height);
    Kite::Graphics g(&sheet);
    g.SetColor(Kite::Color(255, 0, 255));
    g.FillRect(0, 0, width, height);
    draw(g);
    const std::uint32_t* bits = sheet.GetBits();
    covered_.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        covered_[i] = !near_key(bits[i]);
        if (!covered_[i]) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }

  bool any() const { return right >= left; }
  bool covered(int x, int y) const { return covered_[static_cast<std::size_t>(y) * width_ + x]; }
  std::size_t count() const { return static_cast<std::size_t>(std::count(covered_.begin(), covered_.end(), true)); }
  // Pixels both drawings covered; the sheets must be of one size.
  std::size_t shared_with(const DrawnPixels& other) const {
    std::size_t shared = 0;
    for (std::size_t i = 0; i < covered_.size(); ++i) shared += covered_[i] && other.covered_[i];
    return shared;
  }

  // The box of the covered pixels, edges included; left > right when none.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;

 private:
  // Faint edges of smoothing count as not drawn.
  static bool near_key(std::uint32_t pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return std::abs(r - 255) < 48 && g < 48 && std::abs(b - 255) < 48;
  }

  int width_;
  std::vector<bool> covered_;
};

}  // namespace screens_test
