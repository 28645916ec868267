#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/PerkKind.hpp"
#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BeachDescriptor;
class BuildingsDescriptor;

// Everything of the game data that a player's saved campaign may name:
// beaches, their levels, buildings with their looks, decors, the upgrades
// and perks each beach offers. A saved campaign that names anything else was
// damaged, or saved with other game data.
class KnownGameIds {
 public:
  // Every building of the catalogue, with its looks.
  explicit KnownGameIds(const BuildingsDescriptor& buildings);

  // The beach with its levels, its upgrades (of the decor groups given) and
  // its perks.
  void add_beach(const BeachDescriptor& beach, const std::vector<std::string>& level_ids,
                 const std::vector<std::string>& decor_groups);

  bool is_beach(const std::string& beach_id) const;
  // A level key: "<beach id>-<level id>".
  bool is_level_key(const std::string& key) const;
  bool is_building(const std::string& building_id) const;
  // A building's key on a beach ("<beach id>-<building id>") and a look it
  // has; -1 stands for no look chosen.
  bool is_building_look(const std::string& key, std::int32_t look) const;
  // A decor that some beach's decor upgrade places.
  bool is_decor(const std::string& decor_id) const;
  // An index into the beach's upgrades of the kind or group.
  bool is_building_upgrade(const std::string& beach_id, logic::BuildingKind kind, std::int32_t index) const;
  bool is_decor_upgrade(const std::string& beach_id, const std::string& group_id, std::int32_t index) const;
  bool is_perk(const std::string& beach_id, PerkKind kind) const;

 private:
  struct Beach {
    std::map<logic::BuildingKind, unsigned> building_upgrades;
    std::map<std::string, unsigned> decor_upgrades;
    std::set<PerkKind> perks;
  };

  // Building id to its number of looks.
  std::map<std::string, int> buildings_;
  std::map<std::string, Beach> beaches_;
  std::set<std::string> level_keys_;
  // "<beach id>-<building id>" to the building's number of looks.
  std::map<std::string, int> building_keys_;
  std::set<std::string> decors_;
};

}  // namespace corva::tidewell::core
