#pragma once

#include "corva/math/Vector2.hpp"

namespace corva::kite {

// One particle of an emitter. Velocities are in pixels per 0.01 s step; the
// rates move size, spin and colour to their end values over the lifetime.
struct Particle {
  math::Vector2<float> position;
  math::Vector2<float> velocity;
  float gravity = 0;
  float radial = 0;
  float tangential = 0;
  float spin = 0;
  float spin_rate = 0;
  float size = 0;
  float size_rate = 0;
  float color[4] = {};  // red, green, blue, alpha, 0..1
  float color_rate[4] = {};
  float age = 0;
  float lifetime = 0;
};

}  // namespace corva::kite
