#pragma once

#include <cstdint>
#include <string>

#include "animation/ControlledObj.hpp"
#include "animation/DiscreteTransformationController.hpp"
#include "animation/Material.hpp"
#include "animation/Mesh.hpp"
#include "animation/MeshMorph.hpp"
#include "animation/TransformationController.hpp"

namespace corva::kite::a3d {

// One object of an animation's scene: a static or morphing mesh (or a
// sprite quad) with its material, placed by its transformation and faded by
// its visibility. Never copied.
class Object : public g::ControlledObj {
 public:
  enum RenderMode : std::int32_t { static_mesh = 0, morph_mesh = 1, sprite = 2, nothing = 3 };

  Object() = default;
  Object(const Object&) = delete;

  // The world matrix as the last update left it: the discrete
  // transformation's matrix times the transformation's when the object uses
  // both, else the transformation's.
  math::Matrix4 world_matrix() const;

  void set_render_mode(std::int32_t mode) { render_mode = mode; }
  void set_name(std::string value) { name = std::move(value); }

  // Opacity of the whole object; at 0 or below it is neither updated beyond
  // its own controllers nor drawn.
  float visibility = 1.0f;
  g::TransformationController transformation;
  g::DiscreteTransformationController discrete_transformation;
  Material material;
  Mesh mesh;
  MeshMorph morph;
  bool use_discrete_transformation = false;
  // Added to the depth by which the untransformed drawing orders objects.
  std::int32_t sort_bias = 0;
  // A named transformation of the animation whose origin gives the depth.
  std::string sort_reference;
  std::string name;
  std::int32_t render_mode = nothing;
};

}  // namespace corva::kite::a3d
