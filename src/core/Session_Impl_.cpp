/*
 * Holds the game-data catalogues, the current profile and the id of the current level, and answers
 * queries by joining a catalogue entry with what the profile's campaign owns or has opened.
 * load_game_data comes first, then set_current_profile; without them the lookups have nothing to
 * search. Changes of beach and purchases both end in update_current_level, which may open the next
 * level and then tells the state controller if the beach or level differs from the last announced.
 * Upgrades are stored in the campaign as an index into the beach's list, with -1 for none owned.
 */
#include "core/Session_Impl_.hpp"

#include <stdexcept>

#include "core/BeachDescriptor.hpp"
#include "core/BeachesDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/CustomerWaves.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/ItemsDescriptor.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/LevelRequirementsLacks.hpp"
#include "core/Levels.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "core/ResultsManager.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/game_data_documents.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/AbstractFile.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/OStringStream.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/math/random.hpp"
#include "corva/paths.hpp"
#include "logic/Building.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/game_config_keys.hpp"
#include "platform/replace_file.hpp"

namespace corva::tidewell::core {

// The two channels share a name and differ in level, so that a failed save stands out from the
// trace of beach and level changes.
static LogChannel channel("Core.Session_Impl_", log_channel_info, 0);
static LogChannel error_channel("Core.Session_Impl_", log_channel_error, 0);

namespace {

// The profile files raise on end of data, damage and a skipped object.
constexpr int save_exception_mask = io::Stream::badbit | io::Stream::failbit | io::Stream::skipbit;

// The writer and the reader both take the path from here, which keeps them on the same file.
std::string last_logged_profile_path() {
  return kite::product_path(logic::config_keys::saves_last_logged_profile.value());
}

// The record is made in memory and replaces the old file whole; false when
// it could not, with the reason logged.
bool replace_last_logged_profile(const std::string& path, const std::string& name) {
  // The order of the writes must match read_last_logged_profile. After the stream header, a name
  // of three bytes takes 4 bytes of version, 4 of length and 3 of text, 11 in all.
  io::OStringStream stream(save_exception_mask);
  stream.write_int32(0);
  stream.write_sized(name.data(), name.size());
  if (platform::replace_file(path, stream.str())) return true;
  error_channel << "Cannot save the last logged profile to " << path << " (" << SystemException().what() << ")"
                << std::endl;
  return false;
}

// The first upgrade of a list after the owned one (-1: none owned). A stored
// index is untrusted: one outside the list offers nothing after it, and the
// top of the int range must not overflow.
unsigned first_unowned_upgrade(int owned, unsigned count) {
  // With 3 upgrades, owned -1 gives 0, owned 1 gives 2, and owned 2 gives 3, which ends the
  // caller's loop at once. A stored 7 or -5 gives 3 as well. The test for -1 has to come first,
  // because the next line takes every negative index as out of range.
  if (owned == -1) return 0;
  if (owned < 0 || static_cast<unsigned>(owned) >= count) return count;
  return static_cast<unsigned>(owned) + 1;
}

}  // namespace

// Keeps plain pointers, so the owner and the profiles must outlive this object. The tutorial
// manager and the perk modifiers get the owner before it holds this implementation, so they may
// store the pointer here but not call through it. The catalogues stay empty until load_game_data.
Session_Impl_::Session_Impl_(Session* owner, Profiles& profiles)
    : owner_(owner),
      profiles_(&profiles),
      results_manager_(std::make_unique<ResultsManager>(logic::config_keys::saves_results_manager_path.value(), 10)),
      tutorial_manager_(owner),
      perk_modifiers_(owner) {}

// Defined here, where the types that the members own are complete.
Session_Impl_::~Session_Impl_() = default;

// --- Game data ---------------------------------------------------------------

void Session_Impl_::load_game_data() {
  // Registered before any loader runs, so that the documents are there for the loaders that
  // follow. A repeated load destroys the old catalogues, so references handed out earlier must not
  // be kept across it.
  register_xml_documents(*kite::property_manager_registry());
  tutorial_manager_.load();
  // Each object replaces the previous one before it loads: a loader that
  // raises leaves what was built so far in place.
  buildings_ = std::make_unique<BuildingsDescriptor>();
  buildings_->load();
  decors_ = std::make_unique<DecorsDescriptor>();
  decors_->load();
  items_ = std::make_unique<ItemsDescriptor>();
  items_->load();
  levels_ = std::make_unique<Levels>();
  levels_->load(logic::config_keys::levels_dir.value());
  // Built last of the catalogues and given the session, so whatever a beach asks the session for
  // while loading is already in place.
  beaches_ = std::make_unique<BeachesDescriptor>(owner_);
  beaches_->load();
  check_saved_players();
}

std::shared_ptr<BuildingDescriptor> Session_Impl_::find_building_descriptor(const std::string& building_id) const {
  return buildings_->building_by_id(building_id);
}

std::shared_ptr<BuildingDescriptor> Session_Impl_::building_descriptor(const std::string& building_id) const {
  // Callers in this file use the result without a test, relying on the raise below for an unknown
  // id.
  auto descriptor = find_building_descriptor(building_id);
  if (!descriptor)
    raise_runtime_error(
        SourceLocation{".\\Core\\Session_Impl_", 761, "corva::tidewell::core::Session_Impl_::building_descriptor"},
        ("Attempt to take non-existent building descriptor: " + building_id).c_str());
  return descriptor;
}

const std::shared_ptr<DecorDescriptor>& Session_Impl_::decor_descriptor(const std::string& decor_id) const {
  return decors_->decor(decor_id);
}

std::vector<std::string> Session_Impl_::decor_group_ids() const {
  // The vector is sized for every group, and the call returns how many ids it wrote; the resize
  // then cuts off entries that were not filled.
  std::vector<std::string> ids(decors_->n_groups());
  ids.resize(decors_->group_ids(ids.data(), ids.size()));
  return ids;
}

// --- Beaches -----------------------------------------------------------------

unsigned Session_Impl_::beaches_size() const { return beaches_->size(); }

const std::shared_ptr<BeachDescriptor>& Session_Impl_::beach_at(unsigned index) const {
  return beaches_->descriptor(index);
}

const std::shared_ptr<BeachDescriptor>& Session_Impl_::beach(const std::string& beach_id) const {
  // A linear search in catalogue order. The result refers to the pointer held by the catalogue, so
  // copy the pointer to keep the beach beyond the next load.
  for (unsigned i = 0; i < beaches_->size(); ++i)
    if (beaches_->descriptor(i)->id() == beach_id) return beaches_->descriptor(i);
  raise_runtime_error(SourceLocation{".\\Core\\Session_Impl_", 538, "corva::tidewell::core::Session_Impl_::beach"},
                      "Attempt to take non-existent beach");
}

unsigned Session_Impl_::beach_index(const std::string& beach_id) const {
  // An unknown id runs past the end, where the lookup raises.
  for (unsigned i = 0;; ++i)
    if (beaches_->descriptor(i)->id() == beach_id) return i;
}

// Raises when the game data has no beach, as index 0 is then out of range.
const std::string& Session_Impl_::first_beach_id() const { return beaches_->descriptor(0)->id(); }

std::shared_ptr<SpritesDescriptor> Session_Impl_::sprites_descriptor(const std::string& beach_id) {
  // The cache shares ownership with its callers: when notify_level_change empties it, descriptors
  // still held elsewhere stay alive.
  const auto cached = sprites_.find(beach_id);
  if (cached != sprites_.end()) return cached->second;
  return load_sprites_descriptor(beach_id);
}

std::shared_ptr<SpritesDescriptor> Session_Impl_::load_sprites_descriptor(const std::string& beach_id) {
  // The beach id becomes part of the node path: "b1" reads "root/beaches/b1/sprites".
  auto sprites = std::make_shared<SpritesDescriptor>(beach_id, "root/beaches/" + beach_id + "/sprites",
                                                     SpriteSubstitutions());
  sprites->load();
  // Stored only after a successful load, so a load that raises leaves no half-read entry and the
  // next ask tries again.
  sprites_[beach_id] = sprites;
  return sprites;
}

// --- Levels ------------------------------------------------------------------

const LevelInfo& Session_Impl_::level_descriptor(const std::string& beach_id, const std::string& level_id) const {
  return levels_->level(beach_id, level_id);
}

const LevelInfo& Session_Impl_::level(const std::string& beach_id, unsigned index) const {
  return levels_->level(beach_id, index);
}

unsigned Session_Impl_::levels_size(const std::string& beach_id) const { return levels_->levels_size(beach_id); }

int Session_Impl_::level_index(const std::string& beach_id, const std::string& level_id) const {
  // An unknown id runs past the end, where the lookup raises.
  for (unsigned i = 0;; ++i)
    if (levels_->level(beach_id, i).level_id() == level_id) return static_cast<int>(i);
}

std::string Session_Impl_::next_level_id(const std::string& beach_id, const std::string& level_id) const {
  const unsigned index = static_cast<unsigned>(level_index(beach_id, level_id));
  // With 5 levels, index 3 gives level 4, while index 4 fails the test 5 < 5 and gives the empty
  // id. An unknown id has already raised in level_index, so empty means the last level and nothing
  // else.
  if (index + 1 < levels_size(beach_id)) return levels_->level(beach_id, index + 1).level_id();
  return {};
}

std::shared_ptr<LevelDescriptorBase> Session_Impl_::current_level_of(const std::string& beach_id) const {
  const CampaignPlayer& player = campaign();
  const unsigned size = levels_size(beach_id);
  // The scan stops at the first level that decides. Passed, open, locked gives level 1; passed,
  // passed, locked gives level 1 too, although it is passed, and update_current_level relies on
  // that to see that level 2 is due. Locked, locked gives level 0. When every level is passed the
  // loop runs out and the last one is taken.
  for (unsigned i = 0; i < size; ++i) {
    const LevelState state = player.level_state(beach_id, levels_->level(beach_id, i).level_id());
    if (state == level_state_open) return levels_->level(beach_id, i).descriptor();
    // A locked level 0 is passed over.
    if (i > 0 && state == level_state_locked) return levels_->level(beach_id, i - 1).descriptor();
  }
  // Without this test, size - 1 would wrap around to the largest unsigned number.
  if (size == 0) return nullptr;
  return levels_->level(beach_id, size - 1).descriptor();
}

bool Session_Impl_::is_first_level() const {
  const std::string& beach_id = current_beach_id();
  // The beach is compared first, so the level search runs only on the first beach. There the
  // current level id must name one of its levels, because level_index raises for any other id.
  return beach_id == first_beach_id() && level_index(beach_id, current_level_id_) == 0;
}

// --- Profiles and the campaign -----------------------------------------------

std::shared_ptr<CampaignPlayer> Session_Impl_::campaign_pointer() const {
  // Both failures are logic errors: a caller has to log a profile in before it asks for anything
  // that depends on the campaign.
  if (!current_profile_)
    raise_logic_error(CORVA_HERE, "Attempt to take the campaign without a current profile");
  auto player = current_profile_->find_property<CampaignPlayer>();
  if (!player) raise_logic_error(CORVA_HERE, "Attempt to take the campaign of a profile without one");
  return player;
}

// The profile keeps the object alive, not this reference. init_new_profile puts another campaign
// in its place, so a reference taken before that call must not be used after it;
// set_current_profile therefore asks again each time.
CampaignPlayer& Session_Impl_::campaign() const { return *campaign_pointer(); }

const std::string& Session_Impl_::current_beach_id() const { return campaign().current_beach(); }

void Session_Impl_::set_current_profile(const std::shared_ptr<Profile>& profile) {
  // Must come before the rest, since campaign() reads the current profile.
  current_profile_ = profile;
  write_last_logged_profile(profile->name());
  if (!profile->has_campaign_player()) init_new_profile(profile);
  print_profile_info(campaign());

  // Beaches are counted rather than the last one tested, so a campaign starts over only when every
  // beach is complete, in whatever order that happened.
  unsigned complete = 0;
  for (unsigned i = 0; i < beaches_size(); ++i)
    if (campaign().beach_state(beach_at(i)->id()) == beach_state_complete) ++complete;
  // A finished campaign starts over.
  if (complete == beaches_size()) init_new_profile(profile);

  // The first open beach in catalogue order is the fallback. With the states complete, open,
  // locked and beach 0 stored as current, the login moves the player to beach 1.
  std::string open_beach;
  for (unsigned i = 0; i < beaches_size() && open_beach.empty(); ++i)
    if (campaign().beach_state(beach_at(i)->id()) == beach_state_open) open_beach = beach_at(i)->id();

  // A copy, because the campaign's own string changes in the call below.
  const std::string current = current_beach_id();
  set_current_beach(campaign().beach_state(current) == beach_state_open ? current : open_beach);
  // Told last, when the beach and the level are settled. If they differ from the last announced
  // ones, on_level_changed has already come; another profile on the same beach and level brings
  // this notification alone.
  if (state_controller_) state_controller_->on_profile_changed();
}

void Session_Impl_::init_new_profile(const std::shared_ptr<Profile>& profile) {
  // Works on the new player directly and not through campaign(), so the profile need not be the
  // current one.
  auto player = std::make_shared<CampaignPlayer>();
  profile->set_property(player);
  profile->set_property(std::make_shared<TutorialPlayer>());

  player->set_current_beach(first_beach_id());
  player->add_money(kite::config_keys::default_profile_settings_money.value());
  // All beaches are locked first; the first one is opened further down, after this loop, which
  // would otherwise lock it again.
  for (unsigned i = 0; i < beaches_size(); ++i) player->set_beach_state(beach_at(i)->id(), beach_state_locked);
  for (unsigned i = 0; i < beaches_size(); ++i) {
    init_beach_buildings(*player, beach_at(i)->id());
    init_beach_decors(*player, beach_at(i)->id());
  }
  // Level 0 is opened on every beach that has levels, even while the beach itself is locked. A
  // beach that the levels catalogue doesn't know is passed over.
  for (unsigned i = 0; i < beaches_size(); ++i) {
    const std::string& beach_id = beach_at(i)->id();
    if (has_levels(beach_id)) player->set_level_state(beach_id, levels_->level(beach_id, 0u).level_id(), level_state_open);
  }
  if (beaches_size() > 0) player->set_beach_state(first_beach_id(), beach_state_open);
  // Saved once at the end, so that the file gets the finished campaign and not a half-built one.
  profiles_->save();
}

// Turns the catalogue's failure for an unknown beach into a plain false, so that one beach without
// levels does not stop the making of a new profile.
bool Session_Impl_::has_levels(const std::string& beach_id) const {
  try {
    return levels_size(beach_id) > 0;
  } catch (const std::runtime_error&) {
    return false;  // the catalogue has no group for the beach
  }
}

void Session_Impl_::init_beach_buildings(CampaignPlayer& player, const std::string& beach_id) const {
  // The reset has to come first: the next step passes over each kind that already has an upgrade.
  player.reset_beach_buildings(beach_id);
  give_free_building_upgrades(player, beach_id);
}

// Gives the first upgrade of a kind when it costs nothing and none of that kind is owned. Later
// upgrades are not looked at, even free ones, and what the player has bought is left alone.
void Session_Impl_::give_free_building_upgrades(CampaignPlayer& player, const std::string& beach_id) const {
  const BuildingsUpgrades& upgrades = beach(beach_id)->buildings_upgrades();
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind)) {
    // The count is tested first because an empty list has no upgrade 0 to look up.
    if (upgrades.count(kind) == 0 || player.building_upgrade(beach_id, kind) != -1) continue;
    const BuildingUpgrade& first = upgrades.building_upgrade(kind, 0);
    if (first.price() != 0) continue;
    player.add_building_upgrade(beach_id, first);
    const int animations = building_descriptor(first.building_id())->n_animations();
    // The animation is drawn once and stored in the campaign, so the building keeps it. With a
    // single animation or none there is nothing to choose.
    if (animations > 1)
      player.set_building_animation(beach_id, first.building_id(), math::random_int(0, animations - 1));
  }
}

void Session_Impl_::init_beach_decors(CampaignPlayer& player, const std::string& beach_id) const {
  player.reset_beach_decors(beach_id);
  give_free_decor_upgrades(player, beach_id);
}

// The same rule as for buildings, with a decor group in place of the kind: only the first upgrade,
// only when free, and only for a group where nothing is owned.
void Session_Impl_::give_free_decor_upgrades(CampaignPlayer& player, const std::string& beach_id) const {
  const DecorsUpgrades& upgrades = beach(beach_id)->decors_upgrades();
  for (const std::string& group : decor_group_ids()) {
    if (upgrades.count(group) == 0 || player.decor_upgrade(beach_id, group) != -1) continue;
    const DecorUpgrade& first = upgrades.decor_upgrade(group, 0);
    if (first.price() == 0) player.set_decor_upgrade(beach_id, group, first);
  }
}

// Wipes the beach's progress and purchases but leaves the money. It neither recomputes the current
// level nor saves the profiles; a following set_current_beach does the former and announces the
// level.
void Session_Impl_::start_beach(const std::string& beach_id) {
  CampaignPlayer& player = campaign();
  player.set_current_beach(beach_id);
  player.set_beach_state(beach_id, beach_state_open);
  const unsigned size = levels_size(beach_id);
  // Every level is locked, level 0 included, and level 0 is opened afterwards; the other order
  // would leave the beach with no open level.
  for (unsigned i = 0; i < size; ++i)
    player.set_level_state(beach_id, levels_->level(beach_id, i).level_id(), level_state_locked);
  if (size > 0) player.set_level_state(beach_id, levels_->level(beach_id, 0u).level_id(), level_state_open);
  init_beach_buildings(player, beach_id);
  init_beach_decors(player, beach_id);
  player.set_campaign_progress_index(beach_id, 0);
}

void Session_Impl_::set_current_beach(const std::string& beach_id) {
  // Stored first, because update_current_level reads the beach back from the campaign.
  campaign().set_current_beach(beach_id);
  channel << "Current beach set to: " << beach_id << std::endl;
  update_current_level();
}

void Session_Impl_::update_current_level() {
  const std::string beach_id = current_beach_id();
  // The level is looked up twice. With the states passed, locked, the first lookup gives level 0;
  // it is passed, so open_next_level tries level 1. If that opens, the second lookup gives level
  // 1, and if buildings are still lacking it gives level 0 again. Repeating the call is harmless
  // to levels that are already open.
  const auto level = current_level_of(beach_id);
  if (level && campaign().level_state(beach_id, level->level_id()) == level_state_passed)
    open_next_level(beach_id, level->level_id());

  const auto current = current_level_of(beach_id);
  // A beach without levels has the empty id as its current level.
  current_level_id_ = current ? current->level_id() : std::string();
  channel << "Current level set to: " << current_level_id_ << std::endl;
  notify_level_change();
}

void Session_Impl_::open_next_level(const std::string& beach_id, const std::string& passed_level_id) {
  const std::string next = next_level_id(beach_id, passed_level_id);
  // The beach's last level has no next one; the beach's completion is the
  // interface's business, and the current level stays.
  if (next.empty()) return;
  LevelInfo& entry = levels_->get_level(beach_id, next);
  // The lacks are kept in the catalogue's entry, not in the campaign, and are stored even when the
  // level stays locked, so they can be read from the level afterwards.
  entry.set_lacks(make_level_requirements_lacks(beach_id, entry.descriptor(), campaign_pointer()));
  // Missing buildings are the only lack that holds the level back here.
  if (entry.lacks().lacks_buildings_size() == 0) campaign().set_level_state(beach_id, next, level_state_open);
}

void Session_Impl_::notify_level_change() {
  const std::string& beach_id = current_beach_id();
  // Purchases recompute the level each time, and this test keeps the controller from hearing about
  // it when nothing changed.
  if (beach_id == notified_beach_id_ && current_level_id_ == notified_level_id_) return;
  // The controller is told before the ids below are stored. It must not set the beach or buy an
  // upgrade from inside this call without a guard of its own, as the nested call would still see
  // the old ids and notify again.
  if (state_controller_) state_controller_->on_level_changed();
  if (beach_id != notified_beach_id_) {
    // Runs after the notification, so sprites that the controller asked for during it leave the
    // cache too. A change of level on the same beach keeps the cache.
    sprites_.clear();
    decors_->release_animations();
  }
  // Recorded even without a controller; one installed later is not told about this level, only
  // about the next change.
  notified_beach_id_ = beach_id;
  notified_level_id_ = current_level_id_;
}

void Session_Impl_::print_profile_info(const CampaignPlayer& player) const {
  channel << "Printing profile info" << std::endl;
  channel << "Current beach: " << player.current_beach() << std::endl;
  channel << "Money: " << player.money() << std::endl;
}

// --- The last logged profile -------------------------------------------------
//
// Layout: the stream header, int32 version 0, the name as int32 length and
// bytes.

// A failure is the player's to know, never the end of the game.
void Session_Impl_::write_last_logged_profile(const std::string& name) const {
  const std::string path = last_logged_profile_path();
  // A user without a folder of their own was told that nothing is kept.
  if (path.empty()) return;
  // The folder is made first, since the file is written into it. Either failure is logged and
  // passed to the profiles' trouble record, and the login goes on.
  if (!create_path_directories(path)) {
    error_channel << "Cannot create the folder of " << path << " (" << SystemException().what()
                  << "); the last logged profile is not saved" << std::endl;
    profiles_->trouble().save_failed(path);
  } else if (!replace_last_logged_profile(path, name)) {
    profiles_->trouble().save_failed(path);
  }
}

std::string Session_Impl_::last_logged_profile() const { return read_last_logged_profile(); }

std::string Session_Impl_::read_last_logged_profile() const {
  try {
    // Only badbit raises here, unlike in the writer: a short file sets a failure state that the
    // check below tests, and a raised failure ends in the catch. Both give the empty name.
    io::IFStream stream(last_logged_profile_path().c_str(), 0, io::Stream::badbit);
    if (!stream.is_open()) return {};
    // Read to get past it to the name.
    std::int32_t version = 0;
    std::string name;
    // A file cut short (a save that never finished) names nobody.
    if (!io::read_int32(stream, version) || !stream.read_string(name) || stream.failed()) return {};
    return name;
  } catch (const io::Failure&) {
    return {};
  }
}

// --- Upgrades and prices -----------------------------------------------------

const BuildingUpgrade& Session_Impl_::building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const {
  // The profile must own an upgrade of the kind. As an unsigned index, -1 becomes 4294967295.
  const int index = campaign().building_upgrade(beach_id, kind);
  // -1 (none owned) is past every list, so the lookup raises.
  return beach(beach_id)->buildings_upgrades().building_upgrade(kind, static_cast<unsigned>(index));
}

void Session_Impl_::bought_building_upgrades(const std::string& beach_id, std::vector<std::string>& out) const {
  const CampaignPlayer& player = campaign();
  const BuildingsUpgrades& upgrades = beach(beach_id)->buildings_upgrades();
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind)) {
    // The campaign holds one index per kind, so each kind adds at most one id, that of the upgrade
    // owned now and not of those before it.
    const int index = player.building_upgrade(beach_id, kind);
    if (index != -1) out.push_back(upgrades.building_id(kind, static_cast<unsigned>(index)));
  }
}

bool Session_Impl_::is_available(const std::string& beach_id, const std::string& available_from_level) const {
  // No level named means available from the start.
  if (available_from_level.empty()) return true;
  const CampaignPlayer& player = campaign();
  const LevelState state = player.level_state(beach_id, available_from_level);
  if (state == level_state_open || state == level_state_passed) return true;
  // Available as soon as the level before it is passed.
  const int index = level_index(beach_id, available_from_level);
  // This lets a player buy what a locked level still lacks: open_next_level keeps the level locked
  // until its buildings are there, so waiting for it to open would block both. For level 3 it is
  // enough that level 2 is passed. Level 0 has no level before it, hence index > 0.
  return index > 0 &&
         player.level_state(beach_id, levels_->level(beach_id, static_cast<unsigned>(index - 1)).level_id()) ==
             level_state_passed;
}

void Session_Impl_::available_building_upgrades(const std::string& beach_id,
                                                std::vector<BuildingUpgrade>& out) const {
  const CampaignPlayer& player = campaign();
  const BuildingsUpgrades& upgrades = beach(beach_id)->buildings_upgrades();
  for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; increment_enum(kind)) {
    // With 4 upgrades and index 1 owned, numbers 2 and 3 are considered. Each is tested alone, so
    // 3 can be offered while 2 is not yet available.
    const unsigned start = first_unowned_upgrade(player.building_upgrade(beach_id, kind), upgrades.count(kind));
    for (unsigned i = start; i < upgrades.count(kind); ++i) {
      const BuildingUpgrade& upgrade = upgrades.building_upgrade(kind, i);
      if (is_available(beach_id, upgrade.available_from_level())) out.push_back(upgrade);
    }
  }
}

void Session_Impl_::buy_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade) {
  // Recorded as given, with no check of price or availability. It has to precede the
  // recomputation, which counts the buildings the campaign owns.
  campaign().add_building_upgrade(beach_id, upgrade);
  // The purchase may meet the requirements of the next level.
  update_current_level();
}

void Session_Impl_::bought_decors(const std::string& beach_id,
                                  std::vector<std::shared_ptr<DecorDescriptor>>& out) const {
  const CampaignPlayer& player = campaign();
  const DecorsUpgrades& upgrades = beach(beach_id)->decors_upgrades();
  for (const std::string& group : decor_group_ids()) {
    const int index = player.decor_upgrade(beach_id, group);
    // The campaign stores only the index; the beach's list turns it into a decor id, and the decor
    // catalogue turns that into the descriptor.
    if (index != -1) out.push_back(decors_->decor(upgrades.decor_id(group, static_cast<unsigned>(index))));
  }
}

void Session_Impl_::available_decor_upgrades(const std::string& beach_id, std::vector<DecorUpgrade>& out) const {
  const CampaignPlayer& player = campaign();
  const DecorsUpgrades& upgrades = beach(beach_id)->decors_upgrades();
  for (const std::string& group : decor_group_ids()) {
    // The same selection as for buildings, made per decor group.
    const unsigned start = first_unowned_upgrade(player.decor_upgrade(beach_id, group), upgrades.count(group));
    for (unsigned i = start; i < upgrades.count(group); ++i) {
      const DecorUpgrade& upgrade = upgrades.decor_upgrade(group, i);
      if (is_available(beach_id, upgrade.available_from_level())) out.push_back(upgrade);
    }
  }
}

void Session_Impl_::buy_decor_upgrade(const std::string& beach_id, const std::string& group_id,
                                      const DecorUpgrade& upgrade) {
  campaign().set_decor_upgrade(beach_id, group_id, upgrade);
  // Also renews the lacks of the next level when the current one is passed.
  update_current_level();
}

int Session_Impl_::item_price(const std::shared_ptr<logic::Item>& item) const {
  // The item's name leads to its building kind, and the kind to the upgrade owned on the current
  // beach. Without one the next line raises, so an item can be priced only where its building has
  // been bought.
  const auto kind = static_cast<logic::BuildingKind>(buildings_->kind_of_item(item->name()));
  const BuildingUpgrade& upgrade = building_upgrade(current_beach_id(), kind);
  const float factor = building_descriptor(upgrade.building_id())->item_price_k();
  const auto price = static_cast<float>(items_->price(logic::item_kind_type_of(item->name())));
  const float with_perks = perk_modifiers_.item_price(price);
  const auto property = std::dynamic_pointer_cast<logic::ItemNormalProperty>(
      item->property(type_name<logic::ItemNormalProperty>()));
  // An item that never went through a mini-game sells at its plain price.
  const float minigame = property ? property->minigame_result() : 1.0f;
  // The fraction is dropped once, at the end. A price of 5 after perks, a mini-game result of 1.5
  // and a factor of 1.5 give 11.25, so 11; cutting after the first product would give 7 * 1.5 =
  // 10.5, so 10.
  return static_cast<int>(static_cast<double>(minigame) * with_perks * factor);
}

void Session_Impl_::customer_kind_distribution(const std::string& beach_id, const std::string& level_id,
                                               std::map<float, logic::CustomerKind>& out) const {
  const LevelInfo& entry = level_descriptor(beach_id, level_id);
  // This test is what makes the static_cast below valid: only a normal level has the customer
  // settings.
  if (entry.kind() != level_normal) return;
  const CustomerWaves& customers =
      static_cast<const NormalLevelDescriptor&>(*entry.descriptor()).customers_settings();
  // An ordered map, so the shares follow the order of the customer kinds.
  std::map<logic::CustomerKind, float> probabilities;
  float sum = 0;
  for (auto kind = logic::CustomerKind(0); kind != logic::customer_kind_count; increment_enum(kind)) {
    probabilities[kind] = customers.probability(kind);
    sum += probabilities[kind];
  }
  // The weights need not add up to 1. Weights 1, 0 and 3 have the sum 4 and give the keys 0.25 and
  // 1.
  float running = 0;
  for (const auto& [kind, probability] : probabilities) {
    // A kind of weight zero would get the same key as the kind before it and replace it in the
    // map. When all weights are zero nothing is stored, and the division by a zero sum is never
    // reached.
    if (!(probability > 0)) continue;
    running += probability;
    out[running / sum] = kind;
  }
}

// --- Running a level ---------------------------------------------------------

unsigned Session_Impl_::building_count(const std::string& beach_id, const std::string& level_id,
                                      const BuildingUpgrade& upgrade) const {
  return building_count(beach_id, *level_descriptor(beach_id, level_id).descriptor(), upgrade);
}

unsigned Session_Impl_::building_count(const std::string& beach_id, const LevelDescriptorBase& level,
                                       const BuildingUpgrade& upgrade) const {
  // The first count that is not negative wins: -1 for the upgrade, 2 for the level and 5 for the
  // beach give 2. Zero is a real answer and ends the search, so a level can do without a kind the
  // beach has. All three are fetched before the loop starts, so an unknown beach raises even when
  // the upgrade decides.
  const logic::BuildingKind kind = upgrade.building_kind();
  // -1 leaves the count to the next in line. Any other negative count of the
  // game data is treated the same way: as a count it would ask for billions
  // of buildings.
  for (const int count : {upgrade.building_count(), level.buildings_settings().building_count(kind),
                          beach(beach_id)->building_count(kind)})
    if (count >= 0) return static_cast<unsigned>(count);
  return 0;
}

void Session_Impl_::create_buildings(std::vector<std::shared_ptr<logic::Building>>& out) const {
  const std::string& beach_id = current_beach_id();
  // Raises when the current level id is empty or unknown, before any building is made.
  const LevelDescriptorBase& level = *level_descriptor(beach_id, current_level_id_).descriptor();
  std::vector<std::string> building_ids;
  bought_building_upgrades(beach_id, building_ids);
  for (const std::string& building_id : building_ids) {
    const auto kind = static_cast<logic::BuildingKind>(buildings_->kind_of(building_id));
    // Leads back from the building id to the upgrade it came from, because the upgrade may carry
    // its own count.
    const unsigned count = building_count(beach_id, level, building_upgrade(beach_id, kind));
    const auto descriptor = building_descriptor(building_id);
    // The number tells buildings of the same id apart: a count of 3 makes 0, 1 and 2.
    for (unsigned number = 0; number < count; ++number) {
      auto building = std::make_shared<logic::Building>(descriptor->kind(), descriptor->id(), static_cast<int>(number));
      channel << "Create new building. " << *building << std::endl;
      out.push_back(std::move(building));
    }
  }
}

void Session_Impl_::process_game_actions(const logic::GameAction* actions, unsigned count) {
  for (unsigned i = 0; i < count; ++i) process_game_action(actions[i]);
}

void Session_Impl_::process_game_action(const logic::GameAction& action) {
  // Actions of other kinds are passed over here.
  if (action.kind() == logic::game_started && state_controller_) state_controller_->on_game_started();
}

void Session_Impl_::update(std::uint64_t milliseconds) {
  // Divided as double and narrowed last; 16 milliseconds become 0.016 seconds.
  const auto seconds = static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
  // Runs before the controller, which therefore sees the tutorial as of this update; it advances
  // without a controller too.
  tutorial_manager_.update(seconds);
  if (state_controller_) state_controller_->update(seconds);
}

}  // namespace corva::tidewell::core
