/*
 * Computes the world matrix afresh at each call, so no cached copy can go stale.
 */
#include "animation/Object.hpp"

namespace corva::kite::a3d {

math::Matrix4 Object::world_matrix() const {
  if (use_discrete_transformation) return discrete_transformation.matrix() * transformation.matrix();
  return transformation.matrix();
}

}  // namespace corva::kite::a3d
