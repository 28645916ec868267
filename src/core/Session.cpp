/*
 * Passes each operation of the session on to the implementation object that impl_ owns, and keeps
 * no state beside that pointer. The concrete session installs the implementation with set_impl,
 * and calls may be made from then until reset_impl; outside that span impl_ is null, and the
 * forwarding calls dereference it unchecked. Nearly all bodies are a single forward, but
 * current_level joins two answers of the implementation, and the tutorial helpers go one step
 * further, to its tutorial manager. Failures raised below reach the caller unchanged.
 */
#include "core/Session.hpp"

#include "core/Session_Impl_.hpp"

namespace corva::tidewell::core {

// Constructor and destructor are defined here because the header only declares Session_Impl_;
// unique_ptr needs the complete type wherever it may have to delete it.
Session::Session() = default;
Session::~Session() = default;

// Takes ownership. The implementation was built with a pointer to this session before it got here,
// so nothing in its constructor can reach it through the session.
void Session::set_impl(std::unique_ptr<Session_Impl_> impl) { impl_ = std::move(impl); }
// The pointer is null before the implementation's destructor runs, so members being destroyed must
// not call back into the session they were built with.
void Session::reset_impl() { impl_.reset(); }

// Must succeed before the level, beach, building and item lookups, because the catalogues they
// search are made here.
void Session::load_game_data() { impl_->load_game_data(); }
void Session::process_game_actions(const logic::GameAction* actions, unsigned count) {
  impl_->process_game_actions(actions, count);
}
Profiles& Session::profiles() const { return impl_->profiles(); }
void Session::update(std::uint64_t milliseconds) { impl_->update(milliseconds); }
// Needs the game data loaded, as the login walks the beaches and levels. Operations that read the
// campaign raise a logic error while no profile is current.
void Session::set_current_profile(const std::shared_ptr<Profile>& profile) { impl_->set_current_profile(profile); }
void Session::reset_current_profile() { impl_->reset_current_profile(); }
bool Session::has_current_profile() const { return impl_->has_current_profile(); }
std::shared_ptr<Profile> Session::current_profile() const { return impl_->current_profile(); }
void Session::init_new_profile(const std::shared_ptr<Profile>& profile) { impl_->init_new_profile(profile); }
std::string Session::last_logged_profile() const { return impl_->last_logged_profile(); }
const LevelInfo& Session::level_descriptor(const std::string& beach_id, const std::string& level_id) const {
  return impl_->level_descriptor(beach_id, level_id);
}
const LevelInfo& Session::level(const std::string& beach_id, unsigned index) const {
  return impl_->level(beach_id, index);
}
unsigned Session::levels_size(const std::string& beach_id) const { return impl_->levels_size(beach_id); }
int Session::level_index(const std::string& beach_id, const std::string& level_id) const {
  return impl_->level_index(beach_id, level_id);
}
std::string Session::next_level_id(const std::string& beach_id, const std::string& level_id) const {
  return impl_->next_level_id(beach_id, level_id);
}
void Session::set_current_beach(const std::string& beach_id) { impl_->set_current_beach(beach_id); }
// The string belongs to the campaign; copy it to keep the old id across a change of beach or
// profile.
const std::string& Session::current_beach_id() const { return impl_->current_beach_id(); }
// A stored id, refreshed by set_current_beach and by purchases; start_beach alone leaves it as it
// was.
const std::string& Session::current_level_id() const { return impl_->current_level_id(); }
bool Session::is_first_level() const { return impl_->is_first_level(); }
std::shared_ptr<LevelDescriptorBase> Session::current_level_of(const std::string& beach_id) const {
  return impl_->current_level_of(beach_id);
}
// Searches the current beach's levels afresh on each call, so it follows the level states at once,
// while current_level_id() gives the id stored at the last recomputation.
std::shared_ptr<LevelDescriptorBase> Session::current_level() const {
  return impl_->current_level_of(impl_->current_beach_id());
}
void Session::start_beach(const std::string& beach_id) { impl_->start_beach(beach_id); }
unsigned Session::beaches_size() const { return impl_->beaches_size(); }
const std::shared_ptr<BeachDescriptor>& Session::beach_at(unsigned index) const { return impl_->beach_at(index); }
const std::shared_ptr<BeachDescriptor>& Session::beach(const std::string& beach_id) const {
  return impl_->beach(beach_id);
}
unsigned Session::beach_index(const std::string& beach_id) const { return impl_->beach_index(beach_id); }
const std::string& Session::first_beach_id() const { return impl_->first_beach_id(); }
std::shared_ptr<SpritesDescriptor> Session::sprites_descriptor(const std::string& beach_id) {
  return impl_->sprites_descriptor(beach_id);
}
TutorialManager& Session::tutorial_manager() const { return impl_->tutorial_manager(); }
bool Session::show_tutorial_action(const std::string& action_id) {
  return impl_->tutorial_manager().show_action(action_id);
}
bool Session::show_tutorial_action_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) {
  return impl_->tutorial_manager().show_action_for(action_id, object);
}
bool Session::show_tutorial_action_at(const std::string& action_id, const math::Point2<int>& point) {
  return impl_->tutorial_manager().show_action_at(action_id, point);
}
const BuildingsDescriptor& Session::buildings_descriptor() const { return impl_->buildings_descriptor(); }
const DecorsDescriptor& Session::decors_descriptor() const { return impl_->decors_descriptor(); }
const ItemsDescriptor& Session::items_descriptor() const { return impl_->items_descriptor(); }
std::shared_ptr<BuildingDescriptor> Session::find_building_descriptor(const std::string& building_id) const {
  return impl_->find_building_descriptor(building_id);
}
std::shared_ptr<BuildingDescriptor> Session::building_descriptor(const std::string& building_id) const {
  return impl_->building_descriptor(building_id);
}
const std::shared_ptr<DecorDescriptor>& Session::decor_descriptor(const std::string& decor_id) const {
  return impl_->decor_descriptor(decor_id);
}
const BuildingUpgrade& Session::building_upgrade(const std::string& beach_id, logic::BuildingKind kind) const {
  return impl_->building_upgrade(beach_id, kind);
}
// Appends and never clears, as do the other operations here that fill a vector; pass an empty
// vector to get this beach's ids alone.
void Session::bought_building_upgrades(const std::string& beach_id, std::vector<std::string>& out) const {
  impl_->bought_building_upgrades(beach_id, out);
}
void Session::available_building_upgrades(const std::string& beach_id, std::vector<BuildingUpgrade>& out) const {
  impl_->available_building_upgrades(beach_id, out);
}
void Session::buy_building_upgrade(const std::string& beach_id, const BuildingUpgrade& upgrade) {
  impl_->buy_building_upgrade(beach_id, upgrade);
}
void Session::bought_decors(const std::string& beach_id, std::vector<std::shared_ptr<DecorDescriptor>>& out) const {
  impl_->bought_decors(beach_id, out);
}
void Session::available_decor_upgrades(const std::string& beach_id, std::vector<DecorUpgrade>& out) const {
  impl_->available_decor_upgrades(beach_id, out);
}
void Session::buy_decor_upgrade(const std::string& beach_id, const std::string& group_id, const DecorUpgrade& upgrade) {
  impl_->buy_decor_upgrade(beach_id, group_id, upgrade);
}
// Raises when the current profile owns no upgrade of the item's building kind, since part of the
// price comes from that building.
int Session::item_price(const std::shared_ptr<logic::Item>& item) const { return impl_->item_price(item); }
void Session::customer_kind_distribution(const std::string& beach_id, const std::string& level_id,
                                         std::map<float, logic::CustomerKind>& out) const {
  impl_->customer_kind_distribution(beach_id, level_id, out);
}
const PerkModifiers& Session::perk_modifiers() const { return impl_->perk_modifiers(); }
unsigned Session::building_count(const std::string& beach_id, const std::string& level_id,
                                 const BuildingUpgrade& upgrade) const {
  return impl_->building_count(beach_id, level_id, upgrade);
}
void Session::create_buildings(std::vector<std::shared_ptr<logic::Building>>& out) const {
  impl_->create_buildings(out);
}
void Session::set_state_controller(const std::shared_ptr<SessionStateControllerBase>& controller) {
  impl_->set_state_controller(controller);
}
// Having no controller is a valid state: the implementation tests the pointer before each
// notification and each update.
void Session::reset_state_controller() { impl_->reset_state_controller(); }
const std::shared_ptr<SessionStateControllerBase>& Session::state_controller() const {
  return impl_->state_controller();
}

}  // namespace corva::tidewell::core
