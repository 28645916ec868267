#pragma once

#include "core/BuildingUpgradeCustomDataBase.hpp"

namespace corva::tidewell::core {

// Upgrades of the building kinds "souvenir" and "toy", whose customers pick
// one of several offered items: how long they choose, how many items are
// offered and the price factors of the best and the other items.
class ItemSelectorUpgradeCustomData : public BuildingUpgradeCustomDataBase {
 public:
  bool load(properties::PropertyHolder& holder) override;
  float selection_time() const { return selection_time_; }
  unsigned n_items() const { return n_items_; }
  float best_item_price_k() const { return best_item_price_k_; }
  float normal_item_price_k() const { return normal_item_price_k_; }
  float best_item_price_k_threshold() const { return best_item_price_k_threshold_; }

 private:
  float selection_time_ = 5.0f;
  unsigned n_items_ = 3;
  float best_item_price_k_ = 2.0f;
  float normal_item_price_k_ = 1.5f;
  float best_item_price_k_threshold_ = 0.85f;
};

}  // namespace corva::tidewell::core
