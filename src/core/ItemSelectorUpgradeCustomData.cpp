/*
 * Reads the choice time, the number of offered items and the price factors from the upgrade's
 * holder. Each default repeats the member's initial value in the header, so change both together.
 */
#include "core/ItemSelectorUpgradeCustomData.hpp"

#include "core/read_once.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"

namespace corva::tidewell::core {

bool ItemSelectorUpgradeCustomData::load(properties::PropertyHolder& holder) {
  selection_time_ = holder.get_float("selection_time", 5.0f);
  n_items_ = read_int_as_unsigned(holder, "n_items", 3);
  best_item_price_k_ = holder.get_float("best_item_price_k", 2.0f);
  normal_item_price_k_ = holder.get_float("normal_item_price_k", 1.5f);
  best_item_price_k_threshold_ = holder.get_float("best_item_price_k_threshold", 0.85f);
  return true;
}

}  // namespace corva::tidewell::core
