#pragma once

#include <vector>

#include "engine/Image.hpp"

namespace Kite {

// The untransformed triangles (three vertices each) that a drawing context
// hands to a 3-D display; the animation library's untransformed chunks are
// such records with their own drawing data besides.
struct RenderChunk3D {
  std::vector<TriVertex> vertices;
};

}  // namespace Kite
