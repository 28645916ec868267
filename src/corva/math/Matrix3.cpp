/*
 * Builds rotation matrices from an axis and an angle with Rodrigues' formula, the axis being
 * brought to unit length first; the one-vector form derives both inputs and calls the other.
 */
#include "corva/math/Matrix3.hpp"

#include <cmath>

namespace corva::math {

Matrix3 Matrix3::rotation(const Vector3<float>& axis, float angle) {
  const float length = std::sqrt(dot(axis, axis));
  if (length == 0.0f) return identity();
  const float x = axis.x / length;
  const float y = axis.y / length;
  const float z = axis.z / length;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float k = 1.0f - c;
  // For axis (0, 0, 1) and a quarter turn, c is about 0 and s is 1, so row 0 becomes (0, 1, 0).
  return Matrix3{{k * x * x + c, k * x * y + s * z, k * x * z - s * y,  //
                  k * x * y - s * z, k * y * y + c, k * y * z + s * x,  //
                  k * x * z + s * y, k * y * z - s * x, k * z * z + c}};
}

Matrix3 Matrix3::rotation(const Vector3<float>& v) {
  const float length = std::sqrt(dot(v, v));
  if (length == 0.0f) return identity();
  return rotation(Vector3<float>(v.x / length, v.y / length, v.z / length), length);
}

}  // namespace corva::math
