/*
 * Collects the ids, keys and counts that the game data defines, so that a given id or index can be
 * checked against them. The constructor takes the buildings, then add_beach() is called for each
 * beach and combines its id with levels and buildings into keys. Upgrades and perks are kept per
 * beach, while decor ids go into one set for all beaches. The queries only look things up and
 * answer false for anything unknown.
 */
#include "core/KnownGameIds.hpp"

#include <algorithm>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/PerksSettings.hpp"
#include "corva/enum_arithmetics.hpp"

namespace corva::tidewell::core {

namespace {

// The sign is tested before the cast, because -1 as a 32-bit unsigned would turn into 4294967295.
// A count of 0 admits no index.
bool is_index_below(std::int32_t index, unsigned count) {
  return index >= 0 && static_cast<unsigned>(index) < count;
}

}  // namespace

KnownGameIds::KnownGameIds(const BuildingsDescriptor& buildings) {
  for (std::size_t index = 0; index < buildings.size(); ++index) {
    const BuildingDescriptor& building = *buildings.building(index);
    // If two buildings share an id, the animation count of the first is kept.
    buildings_.try_emplace(building.id(), building.n_animations());
  }
}

// Relies on the buildings gathered by the constructor. Adding the same beach again overwrites its
// upgrade counts, but level keys, decors and perks only accumulate.
void KnownGameIds::add_beach(const BeachDescriptor& beach, const std::vector<std::string>& level_ids,
                             const std::vector<std::string>& decor_groups) {
  const std::string& beach_id = beach.id();
  Beach& known = beaches_[beach_id];
  for (const std::string& level_id : level_ids) level_keys_.insert(CampaignPlayer::key_of(beach_id, level_id));
  // Every building gets a key on every beach added, with its animation count as the value that
  // is_building_look() checks against.
  for (const auto& [building_id, looks] : buildings_)
    building_keys_.try_emplace(CampaignPlayer::key_of(beach_id, building_id), looks);
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind))
    known.building_upgrades[kind] = beach.buildings_upgrades().count(kind);
  const DecorsUpgrades& decor_upgrades = beach.decors_upgrades();
  // Only the groups passed in are recorded; an upgrade of any other group is unknown to
  // is_decor_upgrade().
  for (const std::string& group : decor_groups) {
    const unsigned count = decor_upgrades.count(group);
    known.decor_upgrades[group] = count;
    // The count just read bounds the loop, so decor_id() is not asked for an index beyond the
    // list.
    for (unsigned index = 0; index < count; ++index) decors_.insert(decor_upgrades.decor_id(group, index));
  }
  for (auto kind = PerkKind(0); kind != perk_kind_count; increment_enum(kind))
    if (beach.perks_settings().has(kind)) known.perks.insert(kind);
}

bool KnownGameIds::is_beach(const std::string& beach_id) const { return beaches_.contains(beach_id); }

bool KnownGameIds::is_level_key(const std::string& key) const { return level_keys_.contains(key); }

bool KnownGameIds::is_building(const std::string& building_id) const { return buildings_.contains(building_id); }

// Accepts -1 and the animation indexes, and look 0 even for a building without animations: 3
// animations allow -1 to 2, and 0 animations allow -1 and 0.
bool KnownGameIds::is_building_look(const std::string& key, std::int32_t look) const {
  const auto building = building_keys_.find(key);
  return building != building_keys_.end() && look >= -1 && look < std::max(building->second, 1);
}

bool KnownGameIds::is_decor(const std::string& decor_id) const { return decors_.contains(decor_id); }

// An unknown beach, a kind without an entry and an index past the count all answer false.
bool KnownGameIds::is_building_upgrade(const std::string& beach_id, logic::BuildingKind kind,
                                       std::int32_t index) const {
  const auto beach = beaches_.find(beach_id);
  if (beach == beaches_.end()) return false;
  const auto upgrades = beach->second.building_upgrades.find(kind);
  return upgrades != beach->second.building_upgrades.end() && is_index_below(index, upgrades->second);
}

bool KnownGameIds::is_decor_upgrade(const std::string& beach_id, const std::string& group_id,
                                    std::int32_t index) const {
  const auto beach = beaches_.find(beach_id);
  if (beach == beaches_.end()) return false;
  const auto upgrades = beach->second.decor_upgrades.find(group_id);
  return upgrades != beach->second.decor_upgrades.end() && is_index_below(index, upgrades->second);
}

// A perk counts as known only on a beach whose settings had it when the beach was added.
bool KnownGameIds::is_perk(const std::string& beach_id, PerkKind kind) const {
  const auto beach = beaches_.find(beach_id);
  return beach != beaches_.end() && beach->second.perks.contains(kind);
}

}  // namespace corva::tidewell::core
