#pragma once

#include <cstdint>

namespace Kite {

// The grid of device textures from which the 3-D path draws an image. Only the
// Direct3D interface makes and frees one; the image dump reads the memory its
// textures take and their format (1 A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 0 none).
class ImageTextureGrid {
 public:
  std::int32_t mTextureMemory = 0;
  std::int32_t mFormat = 0;
};

}  // namespace Kite
