/*
 * Packs a ParticleBurst into a fixed binary record. The two helpers write four bytes at a given
 * offset, and the offsets in particle_settings_record are the file layout, so a field must not
 * move.
 */
#include "ParticleSettingsRecord.hpp"

#include <cstdint>
#include <cstring>

namespace contentgen {

namespace {

// Lowest byte first on any machine: 0x20000 becomes 00 00 02 00. The record must already reach
// offset + 4, as indexing does not grow it.
void put_u32(std::string& record, std::size_t offset, std::uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) record[offset + byte] = static_cast<char>(value >> (8 * byte) & 0xFF);
}

void put_f32(std::string& record, std::size_t offset, float value) {
  std::uint32_t word;
  // Copies the float's bits unchanged; a cast would convert the number instead.
  std::memcpy(&word, &value, sizeof word);
  put_u32(record, offset, word);
}

}  // namespace

std::string particle_settings_record(const ParticleBurst& burst) {
  constexpr std::uint32_t normal_blending = 0x20000;
  // Starts as zeros, so offsets not written below, such as 28, 48 to 60 and 76, stay 0.
  std::string record(128, '\0');
  put_u32(record, 0, normal_blending);
  put_u32(record, 4, static_cast<std::uint32_t>(burst.rate));
  put_f32(record, 8, burst.duration);
  put_f32(record, 12, burst.life_min);
  put_f32(record, 16, burst.life_max);
  put_f32(record, 20, 0);  // upwards
  put_f32(record, 24, burst.spread);
  put_f32(record, 32, burst.speed_min);
  put_f32(record, 36, burst.speed_max);
  put_f32(record, 40, burst.gravity_min);
  put_f32(record, 44, burst.gravity_max);
  put_f32(record, 64, burst.size_start);
  put_f32(record, 68, burst.size_end);
  put_f32(record, 72, 0.3f);
  put_f32(record, 80, burst.spin_end);
  put_f32(record, 84, 0.5f);
  const double from[4] = {burst.from.r, burst.from.g, burst.from.b, burst.from.a};
  const double to[4] = {burst.to.r, burst.to.g, burst.to.b, burst.to.a};
  for (std::size_t channel = 0; channel < 4; ++channel) {
    // Red, green, blue and alpha fill 88 to 103 for the start colour and 104 to 119 for the end.
    put_f32(record, 88 + 4 * channel, static_cast<float>(from[channel]));
    put_f32(record, 104 + 4 * channel, static_cast<float>(to[channel]));
  }
  put_f32(record, 120, 0.2f);
  put_f32(record, 124, 0.1f);
  return record;
}

}  // namespace contentgen
