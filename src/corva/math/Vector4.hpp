#pragma once

#include "corva/math/Vector3.hpp"

namespace corva::math {

// A vector of four coordinates: a point in homogeneous form (w 1) or the
// four factors of a scale.
template <class T>
struct Vector4 {
  T x{};
  T y{};
  T z{};
  T w{};

  constexpr Vector4() = default;
  constexpr Vector4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The point (x, y, z) with w 1.
  constexpr Vector4(T x_, T y_, T z_) : x(x_), y(y_), z(z_), w(T(1)) {}
  constexpr explicit Vector4(const Vector3<T>& v) : x(v.x), y(v.y), z(v.z), w(T(1)) {}
};

template <class T>
constexpr bool operator==(const Vector4<T>& a, const Vector4<T>& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace corva::math
