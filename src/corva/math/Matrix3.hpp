#pragma once

#include "corva/math/Vector3.hpp"

namespace corva::math {

// A 3 x 3 float rotation in row order, applied to row vectors like Matrix4
// (p' = p × R).
struct Matrix3 {
  float m[9] = {};

  constexpr float at(int row, int column) const { return m[3 * row + column]; }

  static constexpr Matrix3 identity() { return Matrix3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

  // The right-handed rotation by angle (radians) about axis: for an axis
  // along +z the x axis turns towards the y axis. A zero axis gives the
  // identity, whatever the angle.
  static Matrix3 rotation(const Vector3<float>& axis, float angle);
  // The rotation about v by the length of v; the identity for a zero vector.
  static Matrix3 rotation(const Vector3<float>& v);
};

}  // namespace corva::math
