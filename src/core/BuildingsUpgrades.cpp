/*
 * Keeps each building kind's upgrades as a list in a map, filled by load() from numbered nodes and
 * read through the lookups. A kind enters the map only with its first upgrade, so one without any
 * has no entry: count() answers 0 for it and building_upgrade() raises the message about the kind,
 * not the one about the index.
 */
#include "core/BuildingsUpgrades.hpp"

#include <map>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/keyed_lists.hpp"
#include "core/numbered_holders.hpp"
#include "corva/enum_arithmetics.hpp"

namespace corva::tidewell::core {

struct BuildingsUpgrades::Impl {
  std::string document_id;
  std::string path;
  std::map<logic::BuildingKind, std::vector<BuildingUpgrade>> upgrades;
};

BuildingsUpgrades::BuildingsUpgrades(const std::string& path, const std::string& document_id)
    : impl_(std::make_unique<Impl>()) {
  impl_->document_id = document_id;
  impl_->path = path;
}

BuildingsUpgrades::~BuildingsUpgrades() = default;

bool BuildingsUpgrades::load() {
  // A repeated load() starts afresh; references handed out by building_upgrade() and building_id()
  // end here.
  impl_->upgrades.clear();
  for (auto kind = logic::BuildingKind(0); kind < enum_end(kind); increment_enum(kind)) {
    const std::string prefix = impl_->path + "/" + logic::name_of(kind) + "/upgrade.";
    int index = 0;
    for (const std::string& holder_path : numbered_holder_paths(impl_->document_id, prefix)) {
      // The list index starts at 0 while the nodes are numbered from 1: "upgrade.00001" becomes
      // index 0.
      impl_->upgrades[kind].emplace_back(index++, kind, holder_path, impl_->document_id);
    }
  }
  return true;
}

const BuildingUpgrade& BuildingsUpgrades::building_upgrade(logic::BuildingKind kind, unsigned index) const {
  return keyed_list_entry(impl_->upgrades, kind, index, CORVA_HERE,
                          "Attemtp to take building by non-existent building kind.",
                          "Attempt to take non-existent building upgrade.");
}

unsigned BuildingsUpgrades::count(logic::BuildingKind kind) const { return keyed_list_size(impl_->upgrades, kind); }

const std::string& BuildingsUpgrades::building_id(logic::BuildingKind kind, unsigned index) const {
  return building_upgrade(kind, index).building_id();
}

}  // namespace corva::tidewell::core
