/*
 * Makes unit vectors in single precision; normalize needs a length other than 0, which
 * perpendicular ensures by testing the coordinates first.
 */
#include "corva/math/Vector3.hpp"

#include <cmath>

namespace corva::math {

Vector3<float> normalize(const Vector3<float>& v) {
  const float length = std::sqrt(dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

Vector3<float> perpendicular(const Vector3<float>& v) {
  if (v.x != 0.0f || v.y != 0.0f) return normalize(Vector3<float>(v.y, -v.x, 0.0f));
  // (0, 0, 2) gives (0, 2, 0), normalised to (0, 1, 0).
  if (v.z != 0.0f) return normalize(cross(v, Vector3<float>(1.0f, 0.0f, 0.0f)));
  return {};
}

}  // namespace corva::math
