#pragma once

#include <memory>
#include <string>

#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BuildingUpgrade;

// The building upgrades of a beach: for each building kind the ordered list
// of its upgrades ("upgrade." nodes below the kind's name in the section).
class BuildingsUpgrades {
 public:
  // Stores the section's holder path and the document id; reads nothing.
  BuildingsUpgrades(const std::string& path, const std::string& document_id);
  ~BuildingsUpgrades();
  BuildingsUpgrades(const BuildingsUpgrades&) = delete;
  BuildingsUpgrades& operator=(const BuildingsUpgrades&) = delete;

  // Reads every kind's upgrades up to its first missing number; answers true.
  bool load();
  // Raises "Attemtp to take building by non-existent building kind." for a
  // kind without upgrades and "Attempt to take non-existent building
  // upgrade." for an index beyond the kind's list.
  const BuildingUpgrade& building_upgrade(logic::BuildingKind kind, unsigned index) const;
  // The number of upgrades of the kind; 0 when it has none.
  unsigned count(logic::BuildingKind kind) const;
  const std::string& building_id(logic::BuildingKind kind, unsigned index) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
