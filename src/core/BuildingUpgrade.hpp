#pragma once

#include <memory>
#include <string>

#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BuildingUpgradeCustomDataBase;

// One upgrade of a building kind on a beach: the building it provides, its
// price and the building's tuning. The kinds "tower", "souvenir", "toy" and
// "food-influence" also carry custom data (TowerUpgradeCustomData,
// ItemSelectorUpgradeCustomData, FoodInfluenceUpgradeCustomData). Copies
// have their own fields and share the custom data.
class BuildingUpgrade {
 public:
  // Reads the upgrade from the holder at the path (and its custom data from
  // the path's "/custom" element); missing properties take their defaults.
  BuildingUpgrade(int index, logic::BuildingKind kind, const std::string& holder_path,
                  const std::string& document_id);

  // The place in the kind's list, from 0.
  int index() const { return index_; }
  logic::BuildingKind building_kind() const { return kind_; }
  // The level from which the upgrade can be bought; empty for no condition.
  const std::string& available_from_level() const { return available_from_level_; }
  // The number of buildings the upgrade provides, -1 when it leaves that to
  // the level or the beach.
  int building_count() const { return building_count_; }
  const std::string& building_id() const { return building_id_; }
  int price() const { return price_; }
  float building_visit_delay() const { return building_visit_delay_; }
  int building_visit_money() const { return building_visit_money_; }
  float special_action_speed() const { return special_action_speed_; }
  // Empty for kinds without custom data; else the class the kind selects.
  const std::shared_ptr<BuildingUpgradeCustomDataBase>& custom_data() const { return custom_data_; }

 private:
  std::shared_ptr<BuildingUpgradeCustomDataBase> custom_data_;
  int index_;
  logic::BuildingKind kind_;
  std::string available_from_level_;
  int building_count_ = -1;
  std::string building_id_;
  int price_ = 0;
  float building_visit_delay_ = 0;
  int building_visit_money_ = 0;
  float special_action_speed_ = 0;
};

}  // namespace corva::tidewell::core
