#pragma once

#include "core/BuildingUpgradeCustomDataBase.hpp"

namespace corva::tidewell::core {

// Upgrades of the building kind "food-influence": how much faster the
// building works.
class FoodInfluenceUpgradeCustomData : public BuildingUpgradeCustomDataBase {
 public:
  bool load(properties::PropertyHolder& holder) override;
  float speed_k() const { return speed_k_; }

 private:
  float speed_k_ = 1.0f;
};

}  // namespace corva::tidewell::core
