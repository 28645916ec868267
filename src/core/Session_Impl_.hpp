/*
 * Joins the fixed game data, held in descriptor objects and looked up by beach, level, building
 * and decor ids, with the progress kept in a CampaignPlayer. Gameplay queries go through the
 * current profile, while the private helpers that take a CampaignPlayer work on the player they
 * are given, so saved players can be mended without becoming current. That mending starts at
 * check_saved_players, which collects the ids the game data knows, has each player drop the rest,
 * and hands a changed player to make_whole. It reads buildings, beaches, decors and levels, so the
 * game data has to be in place first.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachState.hpp"
#include "core/PerkModifiers.hpp"
#include "core/TutorialManager.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"

namespace corva::tidewell::logic {
class Building;
class GameAction;
class Item;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::core {

class BeachDescriptor;
class BeachesDescriptor;
class BuildingDescriptor;
class BuildingUpgrade;
class BuildingsDescriptor;
class CampaignPlayer;
class DecorDescriptor;
class DecorUpgrade;
class DecorsDescriptor;
class ItemsDescriptor;
// Returned by value from known_game_ids; the declaration alone accepts the incomplete type, but a
// file that defines or calls that method needs KnownGameIds.hpp.
class KnownGameIds;
class LevelDescriptorBase;
class LevelInfo;
class Levels;
class Profile;
class Profiles;
class ResultsManager;
class Session;
class SessionStateControllerBase;
class SpritesDescriptor;

// The state and the rules behind the Session facade: the game data, the
// current profile and the campaign rules over its CampaignPlayer (the
// transaction's working copy during a level), the current level, the
// last-logged-profile file and the state controller's notifications.
class Session_Impl_ {
 public:
  Session_Impl_(Session* owner, Profiles& profiles);
  // The unique_ptr members point to types that are only declared in this header, so the destructor
  // has to be defined where their full definitions are included.
  virtual ~Session_Impl_();
  Session_Impl_(const Session_Impl_&) = delete;
  Session_Impl_& operator=(const Session_Impl_&) = delete;

  void load_game_data();
  void process_game_actions(const logic::GameAction* actions, unsigned count);
  // The const covers the pointer and not its target, so even a const session hands out a Profiles
  // that can be changed.
  Profiles& profiles() const { return *profiles_; }
  void update(std::uint64_t milliseconds);

  void set_current_profile(const std::shared_ptr<Profile>& profile);
  // Gives up this object's share only; the profile lives on while another shared_ptr holds it.
  void reset_current_profile() { current_profile_.reset(); }
  bool has_current_profile() const { return current_profile_ != nullptr; }
  // Null when there is no current profile. The returned copy keeps the profile alive even if the
  // session switches to another one.
  std::shared_ptr<Profile> current_profile() const { return current_profile_; }
  void init_new_profile(const std::shared_ptr<Profile>& profile);
  std::string last_logged_profile() const;

  const LevelInfo& level_descriptor(const std::string& beach_id, const std::string& level_id) const;
  const LevelInfo& level(const std::string& beach_id, unsigned index) const;
  // level_ids calls this only after has_levels has confirmed the beach.
  unsigned levels_size(const std::string& beach_id) const;
  int level_index(const std::string& beach_id, const std::string& level_id) const;
  std::string next_level_id(const std::string& beach_id, const std::string& level_id) const;

  void set_current_beach(const std::string& beach_id);
  const std::string& current_beach_id() const;
  const std::string& current_level_id() const { return current_level_id_; }
  bool is_first_level() const;
  std::shared_ptr<LevelDescriptorBase> current_level_of(const std::string& beach_id) const;
  void start_beach(const std::string& beach_id);

  unsigned beaches_size() const;
  const std::shared_ptr<BeachDescriptor>& beach_at(unsigned index) const;
  const std::shared_ptr<BeachDescriptor>& beach(const std::string& beach_id) const;
  unsigned beach_index(const std::string& beach_id) const;
  const std::string& first_beach_id() const;
  std::shared_ptr<SpritesDescriptor> sprites_descriptor(const std::string& beach_id);

  TutorialManager& tutorial_manager() { return tutorial_manager_; }

  // This accessor and the two below dereference their pointers unchecked, so the descriptors must
  // exist before the call.
  const BuildingsDescriptor& buildings_descriptor() const { return *buildings_; }
  const DecorsDescriptor& decors_descriptor() const { return *decors_; }
  const ItemsDescriptor& items_descriptor() const { return *items_; }
  std::shared_ptr<BuildingDescriptor> find_building_descriptor(const std::string& building_id) const;
  std::shared_ptr<BuildingDescriptor> building_descriptor(const std::string& building_id) const;
  const std::shared_ptr<DecorDescriptor>& decor_descriptor(const std::string& decor_id) const;

  const BuildingUpgrade& building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const;
  void bought_building_upgrades(const std::string& beach_id, std::vector<std::string>& out) const;
  void available_building_upgrades(const std::string& beach_id, std::vector<BuildingUpgrade>& out) const;
  void buy_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade);
  void bought_decors(const std::string& beach_id, std::vector<std::shared_ptr<DecorDescriptor>>& out) const;
  void available_decor_upgrades(const std::string& beach_id, std::vector<DecorUpgrade>& out) const;
  void buy_decor_upgrade(const std::string& beach_id, const std::string& group_id, const DecorUpgrade& upgrade);
  int item_price(const std::shared_ptr<logic::Item>& item) const;
  // The map is keyed by float and keeps one customer kind per key, so two kinds with an equal key
  // cannot both be in it.
  void customer_kind_distribution(const std::string& beach_id, const std::string& level_id,
                                  std::map<float, logic::CustomerKind>& out) const;
  const PerkModifiers& perk_modifiers() const { return perk_modifiers_; }

  unsigned building_count(const std::string& beach_id, const std::string& level_id,
                          const BuildingUpgrade& upgrade) const;
  void create_buildings(std::vector<std::shared_ptr<logic::Building>>& out) const;

  void set_state_controller(const std::shared_ptr<SessionStateControllerBase>& controller) {
    state_controller_ = controller;
  }
  void reset_state_controller() { state_controller_.reset(); }
  const std::shared_ptr<SessionStateControllerBase>& state_controller() const { return state_controller_; }

 private:
  // The current profile's campaign (the working copy while a level runs);
  // raises when there is no current profile or it has no campaign.
  CampaignPlayer& campaign() const;
  std::shared_ptr<CampaignPlayer> campaign_pointer() const;

  void process_game_action(const logic::GameAction& action);
  unsigned building_count(const std::string& beach_id, const LevelDescriptorBase& level,
                          const BuildingUpgrade& upgrade) const;
  void update_current_level();
  // Opens the level after a passed current level once its required
  // buildings are all bought, and stores what it still lacks.
  void open_next_level(const std::string& beach_id, const std::string& passed_level_id);
  void notify_level_change();
  // Guards level_ids: a beach without levels gives an empty list there, and levels_size is not
  // asked about it.
  bool has_levels(const std::string& beach_id) const;
  // Drops the beach's bought upgrades and gives the free first upgrade of
  // every building kind (decor group) again.
  void init_beach_buildings(CampaignPlayer& player, const std::string& beach_id) const;
  // Can change the player's decor experience, so make_whole notes the value first and adds back
  // the difference: with 120 before and 30 after, it adds 90.
  void init_beach_decors(CampaignPlayer& player, const std::string& beach_id) const;
  // Every building kind (decor group) without an owned upgrade gets its
  // first one when that is free.
  void give_free_building_upgrades(CampaignPlayer& player, const std::string& beach_id) const;
  void give_free_decor_upgrades(CampaignPlayer& player, const std::string& beach_id) const;
  // The ids of the beach's levels in order; none when the catalogue has no
  // group for it.
  std::vector<std::string> level_ids(const std::string& beach_id) const;
  // Starts from the buildings, then adds each beach with its level ids and one shared list of
  // decor groups.
  KnownGameIds known_game_ids() const;
  // Players that lose no entry are left as they are, make_whole included. The loaded file is set
  // aside once after the loop, however many players were changed.
  void check_saved_players();
  // The order matters: the free building upgrades come before the count of owned buildings, so
  // that they are counted too, and open_a_beach comes last because it reads the beach states
  // filled in by the loop.
  void make_whole(CampaignPlayer& player) const;
  // An owned upgrade of -1 means none for that kind and is skipped; other values index the beach's
  // upgrades of the kind. Buildings already recorded are not added again.
  void count_owned_buildings_as_bought(CampaignPlayer& player, const std::string& beach_id) const;
  // Of three levels, three passed give complete, one or two give open, none gives locked. A beach
  // without levels is locked, which needs its own check because all_of is true for an empty list.
  BeachState beach_state_from_levels(const CampaignPlayer& player, const std::string& beach_id) const;
  // With states complete, locked, locked, the second beach is opened. The level pass runs after
  // that, so the newly opened beach gets a level to play as well; beaches without levels are
  // passed over.
  void open_a_beach(CampaignPlayer& player) const;
  std::shared_ptr<SpritesDescriptor> load_sprites_descriptor(const std::string& beach_id);
  void write_last_logged_profile(const std::string& name) const;
  std::string read_last_logged_profile() const;
  void print_profile_info(const CampaignPlayer& campaign) const;
  bool is_available(const std::string& beach_id, const std::string& available_from_level) const;
  // The list is not tied to a beach: known_game_ids fetches it once and uses it for all of them.
  std::vector<std::string> decor_group_ids() const;

  Session* owner_;
  // Set from a constructor reference and used without null checks; the Profiles object has to
  // outlive its use here.
  Profiles* profiles_;
  std::shared_ptr<Profile> current_profile_;
  std::unique_ptr<Levels> levels_;
  std::string current_level_id_;
  std::string notified_level_id_;
  std::string notified_beach_id_;
  std::unique_ptr<ResultsManager> results_manager_;
  std::unique_ptr<BuildingsDescriptor> buildings_;
  std::unique_ptr<DecorsDescriptor> decors_;
  std::unique_ptr<BeachesDescriptor> beaches_;
  std::unique_ptr<ItemsDescriptor> items_;
  TutorialManager tutorial_manager_;
  std::map<std::string, std::shared_ptr<SpritesDescriptor>> sprites_;
  std::shared_ptr<SessionStateControllerBase> state_controller_;
  PerkModifiers perk_modifiers_;
};

}  // namespace corva::tidewell::core
