#pragma once

#include <cstdint>

namespace Kite {

// An integer rectangle covering the half-open area x <= px < x + width,
// y <= py < y + height.
class Rect {
 public:
  Rect() = default;
  Rect(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}

  // The overlap of both; the all-zero rectangle when they are apart. Touching
  // rectangles give an overlap of zero width or height at the shared edge.
  Rect Intersection(const Rect& other) const;
  // The smallest rectangle holding both; the other one when one is empty.
  Rect Union(const Rect& other) const;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }

  bool operator==(const Rect& other) const = default;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The same rectangle in doubles, for fractional blit positions.
class DRect {
 public:
  DRect() = default;
  DRect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

  DRect Intersection(const DRect& other) const;

  bool operator==(const DRect& other) const = default;

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

}  // namespace Kite
