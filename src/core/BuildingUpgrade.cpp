/*
 * Fills one upgrade in two steps, both in the constructor. The common values are read from the
 * upgrade's own holder; then the building kind is looked up in a table of creator functions, and a
 * kind found there gets an object of its class, which loads itself from the "/custom" element.
 * Nothing is read after construction.
 */
#include "core/BuildingUpgrade.hpp"

#include <map>

#include "core/FoodInfluenceUpgradeCustomData.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::tidewell::core {

namespace {

using CustomDataCreator = std::shared_ptr<BuildingUpgradeCustomDataBase> (*)();

template <class CustomData>
std::shared_ptr<BuildingUpgradeCustomDataBase> create_custom_data() {
  return std::make_shared<CustomData>();
}

// The custom data by building kind; kinds without an entry have none.
const std::map<logic::BuildingKind, CustomDataCreator>& custom_data_creators() {
  // Built on the first call and shared by every upgrade. A kind gains custom data by an entry
  // here; souvenir and toy use one class between them.
  static const std::map<logic::BuildingKind, CustomDataCreator> creators{
      {logic::building_tower, create_custom_data<TowerUpgradeCustomData>},
      {logic::building_souvenir, create_custom_data<ItemSelectorUpgradeCustomData>},
      {logic::building_toy, create_custom_data<ItemSelectorUpgradeCustomData>},
      {logic::building_food_influence, create_custom_data<FoodInfluenceUpgradeCustomData>},
  };
  return creators;
}

}  // namespace

BuildingUpgrade::BuildingUpgrade(int index, logic::BuildingKind kind, const std::string& holder_path,
                                 const std::string& document_id)
    : index_(index), kind_(kind) {
  {
    kite::KitePropertyHolder holder(holder_path, document_id);
    building_id_ = holder.value_text("building_id", "");
    price_ = holder.get_int("price", 0);
    available_from_level_ = holder.value_text("available_from_level", "");
    building_count_ = holder.get_int("building_count", -1);
    building_visit_delay_ = holder.get_float("building_visit_delay", 0.0f);
    building_visit_money_ = holder.get_int("building_visit_money", 0);
    special_action_speed_ = holder.get_float("special_action_speed", 0.0f);
  }
  const auto creator = custom_data_creators().find(kind);
  // Without an entry custom_data_ stays empty, which is how a caller tells such kinds apart.
  if (creator == custom_data_creators().end()) {
    return;
  }
  custom_data_ = creator->second();
  kite::KitePropertyHolder custom_holder(holder_path + "/custom", document_id);
  custom_data_->load(custom_holder);
}

}  // namespace corva::tidewell::core
