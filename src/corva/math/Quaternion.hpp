#pragma once

namespace corva::math {

// A rotation quaternion: x, y, z and the scalar w last.
template <class T>
struct Quaternion {
  T x{};
  T y{};
  T z{};
  T w{};

  constexpr Quaternion() = default;
  constexpr Quaternion(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
};

template <class T>
constexpr bool operator==(const Quaternion<T>& a, const Quaternion<T>& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace corva::math
