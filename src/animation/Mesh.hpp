#pragma once

#include <cstdint>
#include <vector>

#include "animation/MeshVertex.hpp"

namespace corva::kite::a3d {

// A static triangle mesh: three indices into the vertices per triangle, and
// the point by which its object is sorted for drawing.
class Mesh {
 public:
  virtual ~Mesh() = default;

  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  math::Vector3<float> center;
};

}  // namespace corva::kite::a3d
