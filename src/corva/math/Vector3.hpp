#pragma once

namespace corva::math {

// A vector of three coordinates.
template <class T>
struct Vector3 {
  T x{};
  T y{};
  T z{};

  constexpr Vector3() = default;
  constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
};

template <class T>
constexpr Vector3<T> operator+(const Vector3<T>& a, const Vector3<T>& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <class T>
constexpr Vector3<T> operator-(const Vector3<T>& a, const Vector3<T>& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <class T>
constexpr Vector3<T> operator*(const Vector3<T>& v, T k) {
  return {v.x * k, v.y * k, v.z * k};
}

template <class T>
constexpr bool operator==(const Vector3<T>& a, const Vector3<T>& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

template <class T>
constexpr T dot(const Vector3<T>& a, const Vector3<T>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <class T>
constexpr Vector3<T> cross(const Vector3<T>& a, const Vector3<T>& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// a × (1 − t) + b × t, coordinate by coordinate.
template <class T>
constexpr Vector3<T> lerp(const Vector3<T>& a, const Vector3<T>& b, T t) {
  return {a.x * (T(1) - t) + b.x * t, a.y * (T(1) - t) + b.y * t, a.z * (T(1) - t) + b.z * t};
}

// The vector divided by its length.
Vector3<float> normalize(const Vector3<float>& v);

// A unit vector at right angles to v: (y, -x, 0) normalised (v crossed with
// the z axis) when x or y is not 0, v crossed with the x axis when only z is
// not 0, and the zero vector for the zero vector.
Vector3<float> perpendicular(const Vector3<float>& v);

}  // namespace corva::math
