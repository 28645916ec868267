/*
 * Fills in camera matrices element by element: the views from three axes and the eye position, the
 * projections from the two planes and the extent seen. Both projections take the near plane to
 * depth 0 and the far plane to depth 1.
 */
#include "corva/math/view_matrices.hpp"

#include <cmath>

namespace corva::math {
namespace {

// The tolerance below which up counts as parallel to the view direction.
constexpr float float_epsilon = 1.1920929e-7f;

}  // namespace

Matrix4 look_at_direction(const Vector3<float>& eye, const Vector3<float>& direction, const Vector3<float>& up) {
  const Vector3<float> z = normalize(direction);
  Vector3<float> upward = up;
  // Expects an up vector of length 1, as the dot product is compared with 1. Without the
  // replacement a parallel up would make up × z zero, which cannot be normalised.
  if (std::fabs(std::fabs(dot(upward, z)) - 1.0f) < float_epsilon) upward = perpendicular(upward);
  const Vector3<float> x = normalize(cross(upward, z));
  const Vector3<float> y = normalize(cross(z, x));
  // The axes stand in the columns, so a transformed point holds its distances along x, y and z
  // from eye.
  return Matrix4{{x.x, y.x, z.x, 0.0f,  //
                  x.y, y.y, z.y, 0.0f,  //
                  x.z, y.z, z.z, 0.0f,  //
                  -dot(x, eye), -dot(y, eye), -dot(z, eye), 1.0f}};
}

Matrix4 look_at(const Vector3<float>& eye, const Vector3<float>& target, const Vector3<float>& up) {
  return look_at_direction(eye, target - eye, up);
}

Matrix4 perspective_matrix(float near_plane, float far_plane, float field_of_view, float aspect) {
  const float c = 1.0f / std::tan(field_of_view / 2.0f);
  Matrix4 matrix;
  matrix[0] = c;
  // The field of view spans x; aspect scales y only.
  matrix[5] = c * aspect;
  // With near 1 and far 101 this is 1.01 and element 14 is -1.01: z = 1 gives 0, and z = 101 gives
  // 101, which divided by w = z is 1.
  matrix[10] = far_plane / (far_plane - near_plane);
  matrix[11] = 1.0f;
  matrix[14] = -near_plane * far_plane / (far_plane - near_plane);
  return matrix;
}

Matrix4 ortho_matrix(float near_plane, float far_plane, float width, float height) {
  Matrix4 matrix;
  matrix[0] = 2.0f / width;
  matrix[5] = 2.0f / height;
  matrix[10] = 1.0f / (far_plane - near_plane);
  matrix[14] = -near_plane / (far_plane - near_plane);
  matrix[15] = 1.0f;
  return matrix;
}

}  // namespace corva::math
