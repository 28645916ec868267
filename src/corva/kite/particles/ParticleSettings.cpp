/*
 * Turns the fixed byte layout of a settings record into a ParticleSettings. Loading reads one
 * whole record into a local buffer and hands it to the decoder, which picks each field from its
 * own offset and scales the speeds and accelerations. The decoder checks no length, so its caller
 * must supply a full record.
 */
#include "corva/kite/particles/ParticleSettings.hpp"

#include <cstring>

#include "engine/pak_file.hpp"

namespace corva::kite {

namespace {

// Joining single bytes gives the same number on a host of either byte order and needs no aligned
// offset: 01 02 00 00 gives 513.
std::uint32_t u32_at(const std::uint8_t* bytes, std::size_t offset) {
  const std::uint8_t* at = bytes + offset;
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

float f32_at(const std::uint8_t* bytes, std::size_t offset) {
  const std::uint32_t word = u32_at(bytes, offset);
  float value;
  // Copying the bits reinterprets the word as a float without breaking the aliasing rules; a cast
  // would convert the number instead.
  std::memcpy(&value, &word, sizeof value);
  return value;
}

// The file keeps speeds and accelerations per second; the emitter moves its
// particles once per 0.01 s step.
constexpr float per_step = 100.0f;

}  // namespace

ParticleSettings decode_particle_settings(const std::uint8_t* bytes) {
  ParticleSettings s;
  s.flags = u32_at(bytes, 0);
  s.rate = static_cast<std::int32_t>(u32_at(bytes, 4));
  s.duration = f32_at(bytes, 8);
  s.life_min = f32_at(bytes, 12);
  s.life_max = f32_at(bytes, 16);
  s.direction = f32_at(bytes, 20);
  s.spread = f32_at(bytes, 24);
  s.follow_movement = bytes[28];
  // The flag before this is a single byte, so offsets 29 to 31 are skipped. A stored speed of 250
  // becomes 2.5 per step.
  s.speed_min = f32_at(bytes, 32) / per_step;
  s.speed_max = f32_at(bytes, 36) / per_step;
  s.gravity_min = f32_at(bytes, 40) / per_step;
  s.gravity_max = f32_at(bytes, 44) / per_step;
  s.radial_min = f32_at(bytes, 48) / per_step;
  s.radial_max = f32_at(bytes, 52) / per_step;
  s.tangential_min = f32_at(bytes, 56) / per_step;
  s.tangential_max = f32_at(bytes, 60) / per_step;
  s.size_start = f32_at(bytes, 64);
  s.size_end = f32_at(bytes, 68);
  s.size_variance = f32_at(bytes, 72);
  s.spin_start = f32_at(bytes, 76);
  s.spin_end = f32_at(bytes, 80);
  s.spin_variance = f32_at(bytes, 84);
  for (std::size_t channel = 0; channel < 4; ++channel) {
    s.color_start[channel] = f32_at(bytes, 88 + 4 * channel);
    s.color_end[channel] = f32_at(bytes, 104 + 4 * channel);
  }
  s.color_variance = f32_at(bytes, 120);
  s.alpha_variance = f32_at(bytes, 124);
  return s;
}

ParticleSettings load_particle_settings(const std::string& path) {
  Kite::PakFileHandle* file = Kite::PakFOpen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::uint8_t record[ParticleSettings::file_size];
  // The record is requested as one block, so a short file does not count as a block and the
  // default settings are returned.
  const int blocks = Kite::PakFRead(record, sizeof record, 1, file);
  Kite::PakFClose(file);
  return blocks == 1 ? decode_particle_settings(record) : ParticleSettings{};
}

}  // namespace corva::kite
