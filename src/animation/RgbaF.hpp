#pragma once

#include "engine/Color.hpp"

namespace corva::kite::a3d {

// A colour of four floats, 1.0 being full intensity: the value of colour key
// tracks and colour controllers.
struct RgbaF {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  bool operator==(const RgbaF& other) const = default;
};

// As an opaque engine colour, each of r, g and b × 255 rounded; a is not used.
Kite::Color to_color(const RgbaF& color);

}  // namespace corva::kite::a3d
