#pragma once

#include "animation/ControlledObj.hpp"
#include "animation/RgbaF.hpp"
#include "engine/Color.hpp"

namespace corva::kite::a3d {

// The exponential fog of an animation; its controllers run only while it is
// enabled.
class Fog : public g::ControlledObj {
 public:
  Fog() = default;
  Fog(const Fog& other) = default;

  // (r, g, b) × 255 rounded, opaque.
  void set_color(RgbaF value);
  void set_density(float value) { density = value; }

  float density = 0.0f;
  Kite::Color color;
  bool enabled = false;
};

}  // namespace corva::kite::a3d
