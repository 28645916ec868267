/*
 * Reads the single factor speed_k from the upgrade's holder, falling back to the member's own
 * initial 1.0.
 */
#include "core/FoodInfluenceUpgradeCustomData.hpp"

#include "corva/kite/properties/PropertyHolder.hpp"

namespace corva::tidewell::core {

bool FoodInfluenceUpgradeCustomData::load(properties::PropertyHolder& holder) {
  speed_k_ = holder.get_float("speed_k", 1.0f);
  return true;
}

}  // namespace corva::tidewell::core
