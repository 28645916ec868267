#pragma once

#include "animation/ControlledObj.hpp"
#include "animation/TransformationController.hpp"
#include "corva/math/Matrix4.hpp"

namespace corva::kite::a3d {

// A camera of an animation: placed by its transformation, it looks along its
// local −Y axis with +Z up, through a horizontal field of view, onto its
// viewport rectangle in screen pixels.
class Camera : public g::ControlledObj {
 public:
  Camera() = default;
  Camera(const Camera& other) = default;

  // Its controllers, then view, projection and combined matrices at time.
  void update(float time) override;

  // fov, and fov_aux at 0.67 times it.
  void set_fov(float value);

  // Version byte 0, controller list, transformation, viewport, fov, fov_aux,
  // near and far distances.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

  g::TransformationController transformation;
  math::Matrix4 combined = math::Matrix4::identity();
  math::Matrix4 view = math::Matrix4::identity();
  math::Matrix4 projection = math::Matrix4::identity();
  float viewport[4] = {};  // left, top, right, bottom
  float fov = 0.0f;
  float fov_aux = 0.0f;
  float z_near = 0.0f;
  float z_far = 0.0f;
};

}  // namespace corva::kite::a3d
