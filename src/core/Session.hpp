#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"

namespace corva::tidewell::logic {
class Building;
class GameAction;
class Item;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::core {

class BeachDescriptor;
class BuildingDescriptor;
class BuildingUpgrade;
class BuildingsDescriptor;
class DecorDescriptor;
class DecorUpgrade;
class DecorsDescriptor;
class ItemsDescriptor;
class LevelDescriptorBase;
class LevelInfo;
class PerkModifiers;
class Profile;
class Profiles;
class SessionStateControllerBase;
class Session_Impl_;
class SpritesDescriptor;
class TutorialManager;

// The one object through which the interface reads and changes game state:
// the game data, the player profiles and the current one, the current beach
// and level, upgrades and prices, a level's buildings, the tutorial. Every
// operation forwards to the implementation; SingleSession is the concrete
// session. Main thread only.
class Session {
 public:
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Registers the six game-data documents, loads the tutorial actions, then
  // builds and loads buildings, decors, items, the levels catalogue and the
  // beaches, in this order, each replacing the one before.
  void load_game_data();
  // Hands each action in order to the session: only game_started matters.
  void process_game_actions(const logic::GameAction* actions, unsigned count);
  Profiles& profiles() const;
  // Advances the tutorial, then the state controller.
  void update(std::uint64_t milliseconds);

  // Logs the profile in (it must not be empty): remembers it as the last
  // logged profile, gives it a campaign when it has none or has finished
  // every beach, moves it to an open beach and tells the state controller.
  void set_current_profile(const std::shared_ptr<Profile>& profile);
  // Empties the current profile; nothing else changes.
  void reset_current_profile();
  bool has_current_profile() const;
  std::shared_ptr<Profile> current_profile() const;
  // Gives the profile a fresh campaign and tutorial progress and saves the
  // profiles.
  void init_new_profile(const std::shared_ptr<Profile>& profile);
  // The name stored in the last-logged-profile file; empty when there is
  // none or it cannot be read whole.
  std::string last_logged_profile() const;

  // Level lookups; unknown ids raise the failures of the levels catalogue.
  const LevelInfo& level_descriptor(const std::string& beach_id, const std::string& level_id) const;
  const LevelInfo& level(const std::string& beach_id, unsigned index) const;
  unsigned levels_size(const std::string& beach_id) const;
  int level_index(const std::string& beach_id, const std::string& level_id) const;
  // The empty id for the beach's last level.
  std::string next_level_id(const std::string& beach_id, const std::string& level_id) const;

  // Makes the beach current (unchecked) and recomputes the current level.
  void set_current_beach(const std::string& beach_id);
  // The current profile's campaign's current beach.
  const std::string& current_beach_id() const;
  const std::string& current_level_id() const;
  bool is_first_level() const;
  // The first open level of the beach, else the one before its first locked
  // level (past level 0), else its last; empty for a beach without levels.
  std::shared_ptr<LevelDescriptorBase> current_level_of(const std::string& beach_id) const;
  std::shared_ptr<LevelDescriptorBase> current_level() const;
  // Restarts the beach for the current profile: open, level 0 open and the
  // others locked, only the free upgrades owned, progress index 0.
  void start_beach(const std::string& beach_id);

  unsigned beaches_size() const;
  // Raises "Attempt to take non-existent beach descriptor" for an index not
  // below beaches_size().
  const std::shared_ptr<BeachDescriptor>& beach_at(unsigned index) const;
  // Raises "Attempt to take non-existent beach" for an unknown id.
  const std::shared_ptr<BeachDescriptor>& beach(const std::string& beach_id) const;
  unsigned beach_index(const std::string& beach_id) const;
  const std::string& first_beach_id() const;
  // Loaded on the first ask per beach; the cache empties when the current
  // beach changes.
  std::shared_ptr<SpritesDescriptor> sprites_descriptor(const std::string& beach_id);

  TutorialManager& tutorial_manager() const;
  bool show_tutorial_action(const std::string& action_id);
  bool show_tutorial_action_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object);
  bool show_tutorial_action_at(const std::string& action_id, const math::Point2<int>& point);

  const BuildingsDescriptor& buildings_descriptor() const;
  const DecorsDescriptor& decors_descriptor() const;
  const ItemsDescriptor& items_descriptor() const;
  // Empty for an unknown id.
  std::shared_ptr<BuildingDescriptor> find_building_descriptor(const std::string& building_id) const;
  // Raises "Attempt to take non-existent building descriptor: " + id.
  std::shared_ptr<BuildingDescriptor> building_descriptor(const std::string& building_id) const;
  // Raises the decor catalogue's failure for an unknown id.
  const std::shared_ptr<DecorDescriptor>& decor_descriptor(const std::string& decor_id) const;

  // Upgrades of a beach, as the current profile's campaign owns them.
  const BuildingUpgrade& building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const;
  void bought_building_upgrades(const std::string& beach_id, std::vector<std::string>& out) const;
  void available_building_upgrades(const std::string& beach_id, std::vector<BuildingUpgrade>& out) const;
  // Records the purchase (the caller takes the price off the money) and
  // recomputes the current level.
  void buy_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade);
  void bought_decors(const std::string& beach_id, std::vector<std::shared_ptr<DecorDescriptor>>& out) const;
  void available_decor_upgrades(const std::string& beach_id, std::vector<DecorUpgrade>& out) const;
  void buy_decor_upgrade(const std::string& beach_id, const std::string& group_id, const DecorUpgrade& upgrade);
  // What the item sells for on the current beach, perks and mini-game applied.
  int item_price(const std::shared_ptr<logic::Item>& item) const;
  // For each customer kind of a normal level that can appear, the upper end
  // of its share of [0, 1]; a search level leaves out as it was.
  void customer_kind_distribution(const std::string& beach_id, const std::string& level_id,
                                  std::map<float, logic::CustomerKind>& out) const;
  const PerkModifiers& perk_modifiers() const;

  // The number of buildings the upgrade places on the level: the upgrade's
  // count, else the level's, else the beach's, else 0.
  unsigned building_count(const std::string& beach_id, const std::string& level_id,
                          const BuildingUpgrade& upgrade) const;
  // Appends the buildings of the current level of the current beach.
  void create_buildings(std::vector<std::shared_ptr<logic::Building>>& out) const;

  void set_state_controller(const std::shared_ptr<SessionStateControllerBase>& controller);
  void reset_state_controller();
  const std::shared_ptr<SessionStateControllerBase>& state_controller() const;

 protected:
  Session();
  // The concrete session installs its implementation once, at construction.
  void set_impl(std::unique_ptr<Session_Impl_> impl);
  void reset_impl();

 private:
  std::unique_ptr<Session_Impl_> impl_;
};

}  // namespace corva::tidewell::core
