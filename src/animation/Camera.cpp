/*
 * Turns a camera's placement, field of view and viewport into the matrices used for drawing, and
 * reads and writes its record. The matrices are derived only by update, so changed or loaded
 * values show in them after the next update.
 */
#include "animation/Camera.hpp"

#include <cstdint>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/math/view_matrices.hpp"

namespace corva::kite::a3d {

namespace {

constexpr float fov_aux_factor = 0.67f;

}  // namespace

void Camera::update(float time) {
  // The controllers run first, so that the matrices below are built from the values they set.
  ControlledObj::update(time);
  math::Matrix4 placement;
  transformation.evaluate(time, placement);
  const math::Vector3<float> eye = placement.transform_point({0.0f, 0.0f, 0.0f});
  // Subtracting the eye removes the translation and leaves a direction: for an unrotated camera at
  // (0, 50, 0), (0, 49, 0) minus the eye is (0, -1, 0).
  const math::Vector3<float> direction = placement.transform_point({0.0f, -1.0f, 0.0f}) - eye;
  const math::Vector3<float> up = placement.transform_point({0.0f, 0.0f, 1.0f}) - eye;
  view = math::look_at_direction(eye, direction, up);
  const float width = viewport[2] - viewport[0];
  const float height = viewport[3] - viewport[1];
  // The viewport needs a height other than zero by now; 800 × 600 gives an aspect of 1.333.
  projection = math::perspective_matrix(z_near, z_far, fov, width / height);
  combined = view * projection * math::Matrix4::viewport(viewport[0], viewport[1], width, height, 0.0f, 1.0f);
}

void Camera::set_fov(float value) {
  fov = value;
  fov_aux = fov_aux_factor * value;
}

void Camera::save(io::OStream& stream) const {
  stream << std::uint8_t{0};
  ControlledObj::save(stream);
  transformation.save(stream);
  for (const float edge : viewport) stream << edge;
  stream << fov << fov_aux << z_near << z_far;
}

// Controllers are appended to those already held, so load into a fresh camera. The version is read
// but not examined, and fov_aux comes from the record, not from fov.
void Camera::load(io::IStream& stream) {
  std::uint8_t version = 0;
  stream >> version;
  ControlledObj::load(stream);
  transformation.load(stream);
  for (float& edge : viewport) stream >> edge;
  stream >> fov >> fov_aux >> z_near >> z_far;
}

}  // namespace corva::kite::a3d
