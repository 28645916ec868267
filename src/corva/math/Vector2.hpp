/*
 * Offset arithmetic on plain values, coordinate by coordinate; the setters return the vector so
 * that calls chain.
 */
#pragma once

#include <cmath>

namespace corva::math {

// Point2.hpp includes this header, so the type is only declared here; from_to needs its definition
// just where it is used.
template <class T>
struct Point2;

// An offset of two coordinates.
template <class T>
struct Vector2 {
  T x{};
  T y{};

  constexpr Vector2() = default;
  constexpr Vector2(T x_, T y_) : x(x_), y(y_) {}

  // The vector from one point to another.
  static constexpr Vector2 from_to(const Point2<T>& from, const Point2<T>& to) { return {to.x - from.x, to.y - from.y}; }

  Vector2& set_x(T value) {
    x = value;
    return *this;
  }
  Vector2& set_y(T value) {
    y = value;
    return *this;
  }

  // The squares are summed in T, so the sum must fit it. For int the root is truncated: (3, 4)
  // gives 5, (1, 1) gives 1.
  T length() const {
    const T squares = x * x + y * y;
    return static_cast<T>(std::sqrt(squares));
  }
};

template <class T>
constexpr Vector2<T> operator-(const Vector2<T>& v) {
  return {-v.x, -v.y};
}

template <class T>
constexpr Vector2<T> operator+(const Vector2<T>& a, const Vector2<T>& b) {
  return {a.x + b.x, a.y + b.y};
}

template <class T>
constexpr Vector2<T> operator*(const Vector2<T>& v, T k) {
  return {v.x * k, v.y * k};
}

template <class T>
constexpr bool operator==(const Vector2<T>& a, const Vector2<T>& b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace corva::math
