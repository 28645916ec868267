// The session's check of the saved players against the game data, once the
// game data is loaded.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/KnownGameIds.hpp"
#include "core/LevelInfo.hpp"
#include "core/Levels.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session_Impl_.hpp"
#include "corva/LogChannel.hpp"
#include "corva/enum_arithmetics.hpp"

namespace corva::tidewell::core {

static LogChannel error_channel("Core.Session_Impl_", log_channel_error, 0);

std::vector<std::string> Session_Impl_::level_ids(const std::string& beach_id) const {
  std::vector<std::string> ids;
  if (has_levels(beach_id))
    for (unsigned i = 0; i < levels_size(beach_id); ++i) ids.push_back(levels_->level(beach_id, i).level_id());
  return ids;
}

KnownGameIds Session_Impl_::known_game_ids() const {
  KnownGameIds known(*buildings_);
  const std::vector<std::string> groups = decor_group_ids();
  for (unsigned i = 0; i < beaches_size(); ++i) known.add_beach(*beach_at(i), level_ids(beach_at(i)->id()), groups);
  return known;
}

// A saved player whose record names what the game does not know (a record
// damaged, or saved with other game data) never stops a screen or a level:
// the unknown entries are dropped, the rest of the player kept and made
// whole. The file that held them is kept aside as a damaged one, and the
// player is told once, as for any damaged file.
void Session_Impl_::check_saved_players() {
  const KnownGameIds known = known_game_ids();
  bool dropped_any = false;
  for (std::size_t index = 0; index < profiles_->size(); ++index) {
    const std::shared_ptr<Profile> profile = profiles_->profile_at(index);
    const auto player = profile->find_property<CampaignPlayer>();
    if (!player) continue;
    std::vector<std::string> dropped;
    player->drop_unknown(known, dropped);
    if (dropped.empty()) continue;
    for (const std::string& entry : dropped)
      error_channel << "Player " << profile->name() << ": " << entry << " is unknown to the game; it is dropped"
                    << std::endl;
    make_whole(*player);
    dropped_any = true;
  }
  if (dropped_any) profiles_->keep_loaded_file_aside();
}

// What a campaign lacks once its unknown entries are gone, it gets as a new
// player has it: each beach set up with its free upgrades, the building of
// each owned upgrade counted as bought, a state for each beach, and a beach
// and a level to play.
void Session_Impl_::make_whole(CampaignPlayer& player) const {
  for (unsigned i = 0; i < beaches_size(); ++i) {
    const std::string& beach_id = beach_at(i)->id();
    if (!player.are_beach_buildings_set_up(beach_id)) init_beach_buildings(player, beach_id);
    if (!player.are_beach_decors_set_up(beach_id)) {
      const int experience = player.decor_experience(beach_id);
      init_beach_decors(player, beach_id);
      player.add_decor_experience(beach_id, experience - player.decor_experience(beach_id));
    }
    give_free_building_upgrades(player, beach_id);
    count_owned_buildings_as_bought(player, beach_id);
    give_free_decor_upgrades(player, beach_id);
    if (player.beach_state(beach_id) == beach_state_none)
      player.set_beach_state(beach_id, beach_state_from_levels(player, beach_id));
  }
  open_a_beach(player);
}

void Session_Impl_::count_owned_buildings_as_bought(CampaignPlayer& player, const std::string& beach_id) const {
  const BuildingsUpgrades& upgrades = beach(beach_id)->buildings_upgrades();
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind)) {
    const int owned = player.building_upgrade(beach_id, kind);
    if (owned == -1) continue;
    const BuildingUpgrade& upgrade = upgrades.building_upgrade(kind, static_cast<unsigned>(owned));
    if (!player.is_building_upgrade_exists(beach_id, upgrade.building_id()))
      player.add_building_upgrade(beach_id, upgrade);
  }
}

// Complete with every level passed, open with some passed, locked
// otherwise (a new player's beaches have their first level open, locked or
// not).
BeachState Session_Impl_::beach_state_from_levels(const CampaignPlayer& player, const std::string& beach_id) const {
  const std::vector<std::string> levels = level_ids(beach_id);
  const auto passed = [&](const std::string& level_id) {
    return player.level_state(beach_id, level_id) == level_state_passed;
  };
  if (!levels.empty() && std::all_of(levels.begin(), levels.end(), passed)) return beach_state_complete;
  return std::any_of(levels.begin(), levels.end(), passed) ? beach_state_open : beach_state_locked;
}

// Unless every beach is complete (a finished campaign starts over at
// log-in), the player has an open beach, the first one not complete when
// none is; and each open beach has a level open or passed, its first one
// when none is.
void Session_Impl_::open_a_beach(CampaignPlayer& player) const {
  std::string first_unfinished;
  bool any_open = false;
  for (unsigned i = 0; i < beaches_size(); ++i) {
    const BeachState state = player.beach_state(beach_at(i)->id());
    any_open = any_open || state == beach_state_open;
    if (state != beach_state_complete && first_unfinished.empty()) first_unfinished = beach_at(i)->id();
  }
  if (!any_open && !first_unfinished.empty()) player.set_beach_state(first_unfinished, beach_state_open);
  for (unsigned i = 0; i < beaches_size(); ++i) {
    const std::string& beach_id = beach_at(i)->id();
    const std::vector<std::string> levels = level_ids(beach_id);
    if (player.beach_state(beach_id) != beach_state_open || levels.empty()) continue;
    if (std::none_of(levels.begin(), levels.end(), [&](const std::string& level_id) {
          return player.level_state(beach_id, level_id) != level_state_locked;
        }))
      player.set_level_state(beach_id, levels.front(), level_state_open);
  }
}

}  // namespace corva::tidewell::core
