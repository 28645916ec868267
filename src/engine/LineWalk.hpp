#pragma once

// The one-pixel line walk that the in-memory and the surface lines share.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Truncate.hpp"

namespace Kite {

// The one-pixel line walk (Bresenham from a sub-pixel start) along its major
// axis a, calling paint(a, b) for every pixel; it stops where it would leave
// the end points' bounding box.
template <class Paint>
void WalkMajor(double a1, double b1, double a2, double b2, Paint paint) {
  const double minA = std::min(a1, a2), maxA = std::max(a1, a2);
  const double minB = std::min(b1, b2), maxB = std::max(b1, b2);
  double da = a2 - a1, db = b2 - b1;
  if (da < 0) {
    std::swap(a1, a2);
    std::swap(b1, b2);
    da = -da;
    db = -db;
  }
  int minorStep = 1;
  if (db < 0) {
    db = -db;
    minorStep = -1;
  }
  paint(TruncateToInt(a1), TruncateToInt(b1));
  int a = TruncateToInt(a1 + 1.0), b = TruncateToInt(b1);
  const int incE = TruncateToInt(2 * db), incNE = TruncateToInt((db - da) * 2);
  int e = TruncateToInt(incE * (b1 - TruncateToInt(b1)) + TruncateToInt(2 * db - da));
  for (; a <= a2; ++a) {
    if (e <= 0) {
      e += incE;
    } else {
      e += incNE;
      b += minorStep;
      if (a < minA || a > maxA || b < minB || b > maxB) return;
    }
    paint(a, b);
  }
}

// x-major when the line is wider than tall, else y-major.
template <class Paint>
void WalkLine(double x1, double y1, double x2, double y2, Paint paint) {
  if (std::abs(x2 - x1) > std::abs(y2 - y1))
    WalkMajor(x1, y1, x2, y2, paint);
  else
    WalkMajor(y1, x1, y2, x2, [&paint](int y, int x) { paint(x, y); });
}

inline bool Finite(double x1, double y1, double x2, double y2) {
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

}  // namespace Kite
