#pragma once

#include "corva/math/Matrix4.hpp"
#include "corva/math/Vector3.hpp"

// The view and projection matrices of the animation library's cameras
// (row vectors, row order, see Matrix4).
namespace corva::math {

// The left-handed view from eye along direction: z = direction normalised;
// an up vector parallel to z is replaced by its perpendicular; x = up × z and
// y = z × x, both normalised; the last row moves eye to the origin.
Matrix4 look_at_direction(const Vector3<float>& eye, const Vector3<float>& direction, const Vector3<float>& up);

// look_at_direction towards target.
Matrix4 look_at(const Vector3<float>& eye, const Vector3<float>& target, const Vector3<float>& up);

// Perspective projection for near n, far f, field of view (radians) and aspect r.
Matrix4 perspective_matrix(float near_plane, float far_plane, float field_of_view, float aspect);

// Orthographic projection for near n, far f, width w and height h.
Matrix4 ortho_matrix(float near_plane, float far_plane, float width, float height);

}  // namespace corva::math
