/*
 * Holds a player's campaign progress in maps keyed by beach id, or by beach id and a second id
 * joined by key_of(), and moves it to and from a stream. Most getters answer a fallback for a
 * missing entry. building_upgrade(), is_building_upgrade_exists() and decor_upgrade() instead
 * raise until the beach has been set up, which the reset methods do, as does a first stored
 * upgrade. drop_unknown() takes out what the game's data does not know, and save() and load() must
 * name the fields in one order.
 */
#include "core/CampaignPlayer.hpp"

#include <algorithm>
#include <limits>

#include "core/BuildingUpgrade.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/KnownGameIds.hpp"
#include "core/LevelResultI.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::tidewell::core {

static corva::LogChannel channel("Core.CampaignPlayer", corva::log_channel_info, 0);

namespace {

// The value stored under the key, or the fallback.
template <class Map>
typename Map::mapped_type value_or(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

// A sum of a stored value and an amount, held inside int32 (stored values
// are untrusted; int32 overflow must not happen) and, when asked, not below 0.
std::int32_t bounded_sum(std::int32_t value, std::int32_t amount, bool at_least_zero) {
  // Two int32 values cannot overflow int64. 2147483000 + 1000 is held at 2147483647; 50 - 80 gives
  // 0 with at_least_zero and -30 without.
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  const std::int64_t lowest = at_least_zero ? 0 : std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, lowest, std::numeric_limits<std::int32_t>::max()));
}

// The beach's entry of a map that the beach's set-up creates; raises the
// message at the location when the beach was never set up.
template <class Map>
const typename Map::mapped_type& set_up_entry(const Map& map, const std::string& beach_id, int line,
                                              const char* function, const char* message) {
  const auto found = map.find(beach_id);
  // The line and function come from the caller, so the error names the getter and not this helper.
  if (found == map.end()) corva::raise_runtime_error(corva::SourceLocation{".\\Core\\CampaignPlayer", line, function}, message);
  return found->second;
}

}  // namespace

CampaignPlayer::~CampaignPlayer() = default;

// Beach "b1" and level "l2" give "b1-l2". Such keys are written to the save and handed whole to
// KnownGameIds, so a changed format would no longer match stored entries.
std::string CampaignPlayer::key_of(const std::string& beach_id, const std::string& id) { return beach_id + "-" + id; }

BeachState CampaignPlayer::beach_state(const std::string& beach_id) const {
  return value_or(beach_states_, beach_id, beach_state_none);
}

LevelState CampaignPlayer::level_state(const std::string& beach_id, const std::string& level_id) const {
  return value_or(level_states_, key_of(beach_id, level_id), level_state_locked);
}

std::shared_ptr<LevelResultI> CampaignPlayer::level_result(const std::string& beach_id,
                                                           const std::string& level_id) const {
  return value_or(level_results_, key_of(beach_id, level_id), nullptr);
}

int CampaignPlayer::building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const {
  const BuildingUpgradeIndices& indices =
      set_up_entry(building_upgrades_, beach_id, 193, "corva::tidewell::core::CampaignPlayer::building_upgrade",
                   "Cannot get upgrade for building");
  const auto found = indices.find(kind);
  // Upgrade indices count from 0, so -1 says that the beach is set up but holds no upgrade of this
  // kind.
  return found == indices.end() ? -1 : found->second;
}

bool CampaignPlayer::is_building_upgrade_exists(const std::string& beach_id, const std::string& building_id) const {
  const std::vector<std::string>& bought =
      set_up_entry(bought_buildings_, beach_id, 206, "corva::tidewell::core::CampaignPlayer::is_building_upgrade_exists",
                   "Cannot get building id upgrade for beach");
  // The list keeps buildings bought earlier, also those whose kind has since had a later upgrade.
  return std::find(bought.begin(), bought.end(), building_id) != bought.end();
}

int CampaignPlayer::decor_upgrade(const std::string& beach_id, const std::string& group_id) const {
  const DecorUpgradeIndices& indices =
      set_up_entry(decor_upgrades_, beach_id, 264, "corva::tidewell::core::CampaignPlayer::decor_upgrade",
                   "Cannot get upgrade for decor");
  return value_or(indices, group_id, -1);
}

int CampaignPlayer::building_animation(const std::string& beach_id, const std::string& building_id) const {
  return value_or(building_animations_, key_of(beach_id, building_id), -1);
}

int CampaignPlayer::decor_experience(const std::string& beach_id) const {
  return value_or(decor_experience_, beach_id, 0);
}

float CampaignPlayer::perk_value(const std::string& beach_id, PerkKind kind) const {
  const auto beach = perk_values_.find(beach_id);
  // Unlike the upgrade getters, a beach without perks answers 0 and does not raise.
  if (beach == perk_values_.end()) return 0;
  const auto found = beach->second.find(kind);
  return found == beach->second.end() ? 0 : found->second;
}

int CampaignPlayer::campaign_progress_index(const std::string& beach_id) const {
  return value_or(campaign_progress_, beach_id, 0);
}

bool CampaignPlayer::is_building_upgrade_seen(const std::string& building_id) const {
  return seen_building_upgrades_.contains(building_id);
}

bool CampaignPlayer::is_decor_upgrade_seen(const std::string& decor_id) const {
  return seen_decor_upgrades_.contains(decor_id);
}

// A negative amount takes money away. Taking 80 from 50 leaves 0 without an error, so a caller
// that must refuse the purchase has to compare first.
void CampaignPlayer::add_money(std::int32_t amount) { money_ = bounded_sum(money_, amount, true); }

void CampaignPlayer::set_current_beach(const std::string& beach_id) { current_beach_ = beach_id; }

void CampaignPlayer::set_story_shown() { story_shown_ = true; }

void CampaignPlayer::set_perks_auto_adjustment(bool on) { perks_auto_adjustment_ = on; }

void CampaignPlayer::set_beach_state(const std::string& beach_id, BeachState state) { beach_states_[beach_id] = state; }

void CampaignPlayer::set_level_state(const std::string& beach_id, const std::string& level_id, LevelState state) {
  level_states_[key_of(beach_id, level_id)] = state;
}

void CampaignPlayer::set_level_result(const std::string& beach_id, const std::string& level_id,
                                      const std::shared_ptr<LevelResultI>& result) {
  std::shared_ptr<LevelResultI>& stored = level_results_[key_of(beach_id, level_id)];
  // Only a better result replaces the stored one; an equal one leaves the old object in place.
  // With CampaignLevelResult, 2 after 1 is stored and 1 after 2 is not. The result must not be
  // empty once one is stored, since it is dereferenced, and the object stays shared with the
  // caller.
  if (!stored || stored->less(*result)) stored = result;
}

void CampaignPlayer::set_building_animation(const std::string& beach_id, const std::string& building_id,
                                            std::int32_t variant) {
  building_animations_[key_of(beach_id, building_id)] = variant;
}

void CampaignPlayer::add_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade) {
  // The map keeps just the latest index of the kind, the list every building id. After upgrades 0
  // and 1 of one kind the map holds 1 and the list both ids. Both lines also create the beach's
  // entry, which counts as setting it up.
  building_upgrades_[beach_id][upgrade.building_kind()] = upgrade.index();
  bought_buildings_[beach_id].push_back(upgrade.building_id());
}

void CampaignPlayer::reset_beach_buildings(const std::string& beach_id) {
  // The subscript creates a missing entry before it is cleared, so afterwards the beach is set up
  // and empty: building_upgrade() answers -1 where it raised before.
  building_upgrades_[beach_id].clear();
  bought_buildings_[beach_id].clear();
}

void CampaignPlayer::set_decor_upgrade(const std::string& beach_id, const std::string& group_id,
                                       const DecorUpgrade& upgrade) {
  decor_upgrades_[beach_id][group_id] = upgrade.index();
  decor_values_[beach_id] = 0;
  // The amount is capped while still unsigned; 3000000000 becomes 2147483647, where a plain cast
  // would turn negative.
  const std::int32_t experience =
      static_cast<std::int32_t>(std::min<unsigned>(upgrade.experience(), std::numeric_limits<std::int32_t>::max()));
  std::int32_t& stored = decor_experience_[beach_id];
  // There is no lower bound of 0 here: a stored -5 plus 3 gives -2, while add_decor_experience()
  // would give 0.
  stored = bounded_sum(stored, experience, false);
}

void CampaignPlayer::reset_beach_decors(const std::string& beach_id) {
  decor_upgrades_[beach_id].clear();
  decor_values_[beach_id] = 0;
  decor_experience_[beach_id] = 0;
}

void CampaignPlayer::add_decor_experience(const std::string& beach_id, std::int32_t amount) {
  std::int32_t& stored = decor_experience_[beach_id];
  stored = bounded_sum(stored, amount, true);
}

void CampaignPlayer::set_perk_value(const std::string& beach_id, PerkKind kind, float value) {
  // A value of 1.4 is stored as 1 and -0.2 as 0; the log shows the value after this step.
  if (value > 1) value = 1;
  if (value < 0) value = 0;
  channel << "Player perk_value: " << value;
  perk_values_[beach_id][kind] = value;
}

void CampaignPlayer::set_campaign_progress_index(const std::string& beach_id, std::int32_t index) {
  campaign_progress_[beach_id] = index;
}

void CampaignPlayer::add_seen_building_upgrade(const std::string& building_id) {
  seen_building_upgrades_.insert(building_id);
}

void CampaignPlayer::add_seen_decor_upgrade(const std::string& decor_id) { seen_decor_upgrades_.insert(decor_id); }

bool CampaignPlayer::are_beach_buildings_set_up(const std::string& beach_id) const {
  // building_upgrade() reads one map and is_building_upgrade_exists() the other, so both need the
  // beach's entry for neither to raise.
  return building_upgrades_.contains(beach_id) && bought_buildings_.contains(beach_id);
}

bool CampaignPlayer::are_beach_decors_set_up(const std::string& beach_id) const {
  return decor_upgrades_.contains(beach_id);
}

namespace {

// drop_entries() picks among these by key type. They must be declared above it: for a std::string
// key, argument-dependent lookup searches namespace std and would not find a later one.
std::string text_of(const std::string& id) { return id; }
std::string text_of(logic::BuildingKind kind) { return logic::name_of(kind); }
std::string text_of(PerkKind kind) { return name_of(kind); }

// Drops the entries of a map or set that is_known refuses, each described
// as what it is, followed by its key.
template <class Container, class IsKnown>
void drop_entries(Container& entries, const std::string& what, std::vector<std::string>& dropped, IsKnown is_known) {
  // Level key "b1-l2" with "the result of level" is reported as "the result of level b1-l2". The
  // text is copied into dropped before the entry goes.
  std::erase_if(entries, [&](const auto& entry) {
    if (is_known(entry)) return false;
    if constexpr (requires { entry.first; })
      dropped.push_back(what + " " + text_of(entry.first));
    else
      dropped.push_back(what + " " + text_of(entry));
    return true;
  });
}

// The entries inside each beach's entry of a map keyed by beach id that
// is_known(beach id, entry) refuses.
template <class Map, class IsKnown>
void drop_inside_beaches(Map& map, const std::string& what, std::vector<std::string>& dropped, IsKnown is_known) {
  // Only inner entries go. A beach whose last entry is dropped keeps its empty container and so
  // still counts as set up. An unknown building "hut" on "b1" reads "a bought building on b1:
  // hut".
  for (auto& beach : map) {
    const std::string& beach_id = beach.first;
    drop_entries(beach.second, what + " on " + beach_id + ":", dropped,
                 [&](const auto& entry) { return is_known(beach_id, entry); });
  }
}

// The entries of a map keyed by beach id whose beach is unknown.
template <class Map>
void drop_unknown_beaches(Map& map, const std::string& what, const KnownGameIds& known,
                          std::vector<std::string>& dropped) {
  drop_entries(map, what + " of beach", dropped, [&](const auto& entry) { return known.is_beach(entry.first); });
}

}  // namespace

void CampaignPlayer::drop_unknown(const KnownGameIds& known, std::vector<std::string>& dropped) {
  const auto is_level = [&](const auto& entry) { return known.is_level_key(entry.first); };
  drop_entries(level_results_, "the result of level", dropped, is_level);
  drop_entries(level_states_, "the state of level", dropped, is_level);
  drop_unknown_beaches(beach_states_, "the state", known, dropped);
  // An empty id means that no beach is current and is not reported.
  if (!current_beach_.empty() && !known.is_beach(current_beach_)) {
    dropped.push_back("the current beach " + current_beach_);
    current_beach_.clear();
  }
  // Unknown beaches go before the entries inside beaches are tested. Each such beach is then
  // reported once for this map, and not again for every upgrade in it. The same order holds for
  // the bought buildings, the decor upgrades and the perks.
  drop_unknown_beaches(building_upgrades_, "the building upgrades", known, dropped);
  // A refused index is removed, not replaced by a lower one; building_upgrade() then answers -1
  // for the kind.
  drop_inside_beaches(building_upgrades_, "a building upgrade", dropped,
                      [&](const std::string& beach_id, const auto& entry) {
                        return known.is_building_upgrade(beach_id, entry.first, entry.second);
                      });
  drop_unknown_beaches(bought_buildings_, "the bought buildings", known, dropped);
  const auto is_building = [&](const std::string& id) { return known.is_building(id); };
  drop_inside_beaches(bought_buildings_, "a bought building", dropped,
                      [&](const std::string&, const std::string& id) { return is_building(id); });
  drop_entries(building_animations_, "the look of building", dropped,
               [&](const auto& entry) { return known.is_building_look(entry.first, entry.second); });
  drop_unknown_beaches(decor_upgrades_, "the decor upgrades", known, dropped);
  drop_inside_beaches(decor_upgrades_, "a decor upgrade", dropped, [&](const std::string& beach_id, const auto& entry) {
    return known.is_decor_upgrade(beach_id, entry.first, entry.second);
  });
  drop_unknown_beaches(decor_values_, "the decor value", known, dropped);
  drop_unknown_beaches(decor_experience_, "the decor experience", known, dropped);
  drop_unknown_beaches(campaign_progress_, "the campaign progress", known, dropped);
  drop_entries(seen_building_upgrades_, "the seen upgrade of building", dropped, is_building);
  drop_entries(seen_decor_upgrades_, "the seen upgrade of decor", dropped,
               [&](const std::string& id) { return known.is_decor(id); });
  drop_unknown_beaches(perk_values_, "the perks", known, dropped);
  drop_inside_beaches(perk_values_, "a perk", dropped, [&](const std::string& beach_id, const auto& entry) {
    return known.is_perk(beach_id, entry.first);
  });
}

void CampaignPlayer::save(corva::io::OStream& stream) const {
  // Writes the newest layout whatever version was loaded. load() reads the fields in this order,
  // so a new one belongs at the end, under a raised record_version.
  stream << record_version << level_results_ << level_states_ << money_ << current_beach_ << reserved_flag_
         << building_upgrades_ << beach_states_ << building_animations_ << decor_upgrades_ << decor_values_
         << bought_buildings_ << story_shown_ << campaign_progress_;
  stream << std::uint8_t{0};  // reserved since version 1
  stream << seen_building_upgrades_ << seen_decor_upgrades_ << decor_experience_ << perk_values_
         << perks_auto_adjustment_;
}

void CampaignPlayer::load(corva::io::IStream& stream) {
  // Starts as an invalid number, so a read that leaves it untouched counts as an unknown version.
  std::int32_t version = -1;
  stream >> version;
  // An unknown version reads nothing more: the object stream then finds the
  // body unread and fails the load.
  if (version < 0 || version > record_version) return;
  // The campaign stores its results as CampaignLevelResult: a result whose
  // tag names no class (a damaged name, which every later result of the file
  // shares) is read as one.
  corva::io::read_shared_map(stream, level_results_, [](const std::string&) {
    return corva::io::IStream::RecordReading{corva::find_factory(corva::type_name<CampaignLevelResult>())};
  });
  stream >> level_states_ >> money_ >> current_beach_ >> reserved_flag_ >> building_upgrades_
      >> beach_states_ >> building_animations_ >> decor_upgrades_ >> decor_values_ >> bought_buildings_
      >> story_shown_ >> campaign_progress_;
  // Each step reads what its version added. A version 3 record gives the reserved byte, the seen
  // sets and the decor experience; perk_values_ and perks_auto_adjustment_ keep the values they
  // had before load().
  if (version >= 1) {
    std::uint8_t reserved = 0;
    stream >> reserved;
  }
  if (version >= 2) stream >> seen_building_upgrades_ >> seen_decor_upgrades_;
  if (version >= 3) stream >> decor_experience_;
  if (version >= 4) stream >> perk_values_;
  if (version >= 5) stream >> perks_auto_adjustment_;
}

}  // namespace corva::tidewell::core
