#pragma once

#include <cstdint>
#include <string>

namespace corva::kite::a3d {

// One frame of a texture sequence or of a texture atlas: the image file that
// holds it, its texture coordinates, and where its trimmed rectangle sits in
// its untrimmed size (a sprite quad is drawn from these).
struct MapFrame {
  std::string name;
  float uv_rect[4] = {};  // left u, top v, right u, bottom v
  std::int32_t offset[2] = {};       // x, y
  std::int32_t source_size[2] = {};  // width, height
  std::int32_t rect[4] = {};         // left, top, right, bottom; zero when not given

  bool operator==(const MapFrame& other) const = default;
};

}  // namespace corva::kite::a3d
