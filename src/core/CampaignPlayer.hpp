#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BeachState.hpp"
#include "core/LevelState.hpp"
#include "core/PerkKind.hpp"
#include "core/ProfileProperty.hpp"
#include "corva/type_name.hpp"
#include "logic/BuildingKind.hpp"

namespace corva::tidewell::core {

class BuildingUpgrade;
class DecorUpgrade;
class KnownGameIds;
class LevelResultI;

// The campaign progress of one player profile: beach and level states, the
// best result of each level, money, the current beach, the upgrades bought on
// each beach, decor experience, perk values and a few interface flags. It
// holds the data and its simple rules; the campaign logic is the session's.
//
// Levels are keyed by "<beach id>-<level id>", building animations by
// "<beach id>-<building id>". Copies share the level result objects: results
// are replaced, never changed in place, so a transaction's working copy may
// share them with the stored campaign.
class CampaignPlayer : public ProfileProperty {
 public:
  // The record version written; versions 0 to it are read.
  static constexpr std::int32_t record_version = 5;

  CampaignPlayer() = default;
  CampaignPlayer(const CampaignPlayer&) = default;
  CampaignPlayer& operator=(const CampaignPlayer&) = default;
  ~CampaignPlayer() override;

  int money() const { return money_; }
  const std::string& current_beach() const { return current_beach_; }
  bool is_story_shown() const { return story_shown_; }
  bool perks_auto_adjustment() const { return perks_auto_adjustment_; }

  // beach_state_none when the beach has no state.
  BeachState beach_state(const std::string& beach_id) const;
  // level_state_locked when the level has no state.
  LevelState level_state(const std::string& beach_id, const std::string& level_id) const;
  // Empty when the level has no result.
  std::shared_ptr<LevelResultI> level_result(const std::string& beach_id, const std::string& level_id) const;

  // The owned upgrade index of the kind, -1 for none. Raises "Cannot get
  // upgrade for building" when the beach's buildings were never set up.
  int building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const;
  // Whether an upgrade placing the building was bought on the beach. Raises
  // "Cannot get building id upgrade for beach" when the beach's buildings were
  // never set up.
  bool is_building_upgrade_exists(const std::string& beach_id, const std::string& building_id) const;
  // The owned upgrade index of the decor group, -1 for none. Raises "Cannot
  // get upgrade for decor" when the beach's decors were never set up.
  int decor_upgrade(const std::string& beach_id, const std::string& group_id) const;
  // The chosen animation variant, -1 for none.
  int building_animation(const std::string& beach_id, const std::string& building_id) const;
  // 0 for a beach without experience.
  int decor_experience(const std::string& beach_id) const;
  // 0 to 1; 0 when the perk has no value on the beach.
  float perk_value(const std::string& beach_id, PerkKind kind) const;
  // 0 for a beach without an index.
  int campaign_progress_index(const std::string& beach_id) const;
  bool is_building_upgrade_seen(const std::string& building_id) const;
  bool is_decor_upgrade_seen(const std::string& decor_id) const;
  // Every beach with a state, and every level with a state under its
  // "<beach id>-<level id>" key: the whole campaign, for listing it.
  const std::map<std::string, BeachState>& beach_states() const { return beach_states_; }
  const std::map<std::string, LevelState>& level_states() const { return level_states_; }

  // Money never goes below 0 this way.
  void add_money(std::int32_t amount);
  void set_current_beach(const std::string& beach_id);
  void set_story_shown();
  void set_perks_auto_adjustment(bool on);
  void set_beach_state(const std::string& beach_id, BeachState state);
  void set_level_state(const std::string& beach_id, const std::string& level_id, LevelState state);
  // Keeps the stored result unless the level has none or the new one is
  // better.
  void set_level_result(const std::string& beach_id, const std::string& level_id,
                        const std::shared_ptr<LevelResultI>& result);
  void set_building_animation(const std::string& beach_id, const std::string& building_id, std::int32_t variant);
  // Owns the upgrade's index for its kind and lists its building as bought
  // (again, when bought before).
  void add_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade);
  // No building upgrades and no bought buildings on the beach; sets the beach
  // up for the building lookups.
  void reset_beach_buildings(const std::string& beach_id);
  // Owns the upgrade's index for the group and adds the upgrade's experience.
  void set_decor_upgrade(const std::string& beach_id, const std::string& group_id, const DecorUpgrade& upgrade);
  // No decor upgrades and no decor experience on the beach; sets the beach up
  // for the decor lookups.
  void reset_beach_decors(const std::string& beach_id);
  // Experience never goes below 0 this way.
  void add_decor_experience(const std::string& beach_id, std::int32_t amount);
  // Clamps the value to 0..1 and logs it.
  void set_perk_value(const std::string& beach_id, PerkKind kind, float value);
  void set_campaign_progress_index(const std::string& beach_id, std::int32_t index);
  void add_seen_building_upgrade(const std::string& building_id);
  void add_seen_decor_upgrade(const std::string& decor_id);

  // The key of a level, or of a building's look, on the beach.
  static std::string key_of(const std::string& beach_id, const std::string& id);

  // Whether the beach's buildings, or its decors, were set up (the
  // lookups that need them raise otherwise).
  bool are_beach_buildings_set_up(const std::string& beach_id) const;
  bool are_beach_decors_set_up(const std::string& beach_id) const;
  // Drops every entry that names what the game data does not know (a beach,
  // a level, a building or its look, a decor, an upgrade, a perk): a record
  // damaged, or saved with other game data. Each dropped entry is described
  // in `dropped`. What remains may lack what the game needs of a campaign;
  // the session makes it whole.
  void drop_unknown(const KnownGameIds& known, std::vector<std::string>& dropped);

  // The campaign record, version record_version.
  void save(corva::io::OStream& stream) const override;
  // Reads a record of version 0 to record_version; the fields an older
  // version lacks keep their values. Another version reads nothing more.
  void load(corva::io::IStream& stream) override;

 private:
  using BuildingUpgradeIndices = std::map<logic::BuildingKind, std::int32_t>;
  using DecorUpgradeIndices = std::map<std::string, std::int32_t>;
  using PerkValues = std::map<PerkKind, float>;

  std::map<std::string, std::shared_ptr<LevelResultI>> level_results_;
  std::map<std::string, LevelState> level_states_;
  std::map<std::string, BeachState> beach_states_;
  std::int32_t money_ = 0;
  std::string current_beach_;
  // Saved and loaded; nothing else uses it.
  std::uint8_t reserved_flag_ = 1;
  bool story_shown_ = false;
  std::map<std::string, BuildingUpgradeIndices> building_upgrades_;
  std::map<std::string, std::int32_t> building_animations_;
  std::map<std::string, DecorUpgradeIndices> decor_upgrades_;
  // Saved and loaded; reset with the beach's decors, read by nothing else.
  std::map<std::string, float> decor_values_;
  std::map<std::string, std::vector<std::string>> bought_buildings_;
  std::map<std::string, std::int32_t> campaign_progress_;
  std::set<std::string> seen_building_upgrades_;
  std::set<std::string> seen_decor_upgrades_;
  std::map<std::string, std::int32_t> decor_experience_;
  std::map<std::string, PerkValues> perk_values_;
  bool perks_auto_adjustment_ = false;
};

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::CampaignPlayer, "class corva::tidewell::core::CampaignPlayer");
