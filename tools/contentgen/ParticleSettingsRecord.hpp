#pragma once

#include <string>

#include "Palette.hpp"

namespace contentgen {

// The fields of a particle settings record, speeds in pixels per second; a
// duration of -1 emits for ever.
struct ParticleBurst {
  int rate;
  float duration;
  float life_min, life_max;
  float spread;
  float speed_min, speed_max;
  float gravity_min, gravity_max;
  float size_start, size_end;
  float spin_end;
  Rgba from, to;
};

// The 128-byte settings record (".psi") of the burst, blended normally:
// additive sparkles would wash out to white over the sand.
std::string particle_settings_record(const ParticleBurst& burst);

}  // namespace contentgen
