#pragma once

#include <cstdint>
#include <string>

namespace corva::kite {

// How an emitter emits, moves, sizes, spins and colours its particles: the
// 128-byte little-endian record of a particle settings file. Speeds and
// accelerations are stored per second and held here per 0.01 s step (divided
// by 100 on loading).
struct ParticleSettings {
  // Bit 17 set: normal blending; clear: additive.
  static constexpr std::uint32_t normal_blending = 0x20000;
  static constexpr std::size_t file_size = 128;

  std::uint32_t flags = 0;
  std::int32_t rate = 0;     // particles per second
  float duration = 0;        // seconds of emission after a start; -1 endless
  float life_min = 0;
  float life_max = 0;
  float direction = 0;       // radians: 0 points up, growing clockwise
  float spread = 0;          // full width of the emission cone
  std::uint8_t follow_movement = 0;
  float speed_min = 0;
  float speed_max = 0;
  float gravity_min = 0;
  float gravity_max = 0;
  float radial_min = 0;
  float radial_max = 0;
  float tangential_min = 0;
  float tangential_max = 0;
  float size_start = 0;
  float size_end = 0;
  float size_variance = 0;
  float spin_start = 0;
  float spin_end = 0;
  float spin_variance = 0;
  float color_start[4] = {};  // red, green, blue, alpha, 0..1
  float color_end[4] = {};
  float color_variance = 0;
  float alpha_variance = 0;
};

// Decodes one settings record as a file holds it (exactly file_size bytes).
ParticleSettings decode_particle_settings(const std::uint8_t* bytes);

// Reads a settings file through the pak-aware files (archive first, then the
// disk). A file that is missing or shorter than a record gives the all-zero
// record, whose colours are transparent, so that its effect stays invisible.
ParticleSettings load_particle_settings(const std::string& path);

}  // namespace corva::kite
