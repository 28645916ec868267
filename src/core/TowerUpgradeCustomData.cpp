/*
 * Reads a tower upgrade's two shark damage amounts, with 0 as the default for each, and always
 * reports success.
 */
#include "core/TowerUpgradeCustomData.hpp"

#include "core/read_once.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"

namespace corva::tidewell::core {

bool TowerUpgradeCustomData::load(properties::PropertyHolder& holder) {
  shark_damage_hits_ = read_int_as_unsigned(holder, "shark_damage_hits", 0);
  shark_damage_money_ = holder.get_int("shark_damage_money", 0);
  return true;
}

}  // namespace corva::tidewell::core
