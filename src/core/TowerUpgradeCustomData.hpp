#pragma once

#include "core/BuildingUpgradeCustomDataBase.hpp"

namespace corva::tidewell::core {

// Upgrades of the building kind "tower": the damage a shark takes from the
// tower, in hits and in money.
class TowerUpgradeCustomData : public BuildingUpgradeCustomDataBase {
 public:
  bool load(properties::PropertyHolder& holder) override;
  unsigned shark_damage_hits() const { return shark_damage_hits_; }
  int shark_damage_money() const { return shark_damage_money_; }

 private:
  unsigned shark_damage_hits_ = 0;
  int shark_damage_money_ = 0;
};

}  // namespace corva::tidewell::core
