#include "core/PerkModifiers.hpp"

#include <cstdint>

#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"

namespace corva::tidewell::core {

namespace {

// A perk changes a positive quantity but never wipes it out: a waiting time,
// a speed, a robot's capacity or the shark's hits at 0 (or NaN) would stop
// the game. The result stays at least the smaller of the base value and 1,
// so that whole counts keep at least one.
float kept_positive(float base, float result) {
  if (!(base > 0.0f)) return result;
  const float floor = base < 1.0f ? base : 1.0f;
  return result >= floor ? result : floor;
}

}  // namespace

float PerkModifiers::apply(PerkKind kind, float value) const {
  const std::string beach_id = readers_.current_beach_id();
  const PerksSettings& perks = readers_.beach_perks(beach_id);
  if (!perks.has(kind)) {
    return value;
  }
  const PerkSettings& perk = perks.perk_settings(kind);
  const auto [first, second] = perk.range();
  const float perk_value = readers_.perk_value(beach_id, kind);
  if (perk.page_size() == 1) {
    return perk_value == 0 ? value : kept_positive(value, static_cast<float>(first));
  }
  // The difference in 64 bits: no overflow for any pair of 32-bit ends.
  const std::int64_t span = static_cast<std::int64_t>(second) - first;
  const float percent = static_cast<float>(first + static_cast<double>(span) * perk_value);
  return kept_positive(value, static_cast<float>(value + static_cast<double>(percent) * value / 100.0));
}

}  // namespace corva::tidewell::core
