#pragma once

#include "corva/math/Vector2.hpp"

namespace corva::math {

// A position of two coordinates; the two-field constructor (x, y) is the one
// every pair of the system is built with.
template <class T>
struct Point2 {
  T x{};
  T y{};

  constexpr Point2() = default;
  constexpr Point2(T x_, T y_) : x(x_), y(y_) {}

  Point2& operator+=(const Point2& other) {
    x += other.x;
    y += other.y;
    return *this;
  }
};

template <class T>
constexpr Point2<T> operator+(const Point2<T>& p, const Vector2<T>& v) {
  return {p.x + v.x, p.y + v.y};
}

template <class T>
constexpr bool operator==(const Point2<T>& a, const Point2<T>& b) {
  return a.x == b.x && a.y == b.y;
}

constexpr Point2<float> to_point2f(const Point2<int>& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Each coordinate rounded half away from zero: (-2.5, 2.5) gives (-3, 3).
inline Point2<int> round_to_point2(const Vector2<float>& v) {
  return {static_cast<int>(std::round(v.x)), static_cast<int>(std::round(v.y))};
}

}  // namespace corva::math
