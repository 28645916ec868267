#pragma once

#include <cstdint>

#include "corva/math/Vector3.hpp"

namespace corva::kite::a3d {

// One vertex of a mesh or of a morph frame: its position, the texture
// coordinate of both maps, and its colour packed 0xAARRGGBB.
struct MeshVertex {
  math::Vector3<float> position;
  float u = 0.0f;
  float v = 0.0f;
  std::uint32_t color = 0;

  bool operator==(const MeshVertex& other) const = default;
};

}  // namespace corva::kite::a3d
