/*
 * Passes each call of a creator straight on to the one game behind the view. Nothing is stored,
 * checked or reordered here, so the game receives the calls at once and in the creator's own
 * order.
 */
#include "logic/GameSetup.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.GameSetup", corva::log_channel_info, 0);

// The pointer is borrowed and must not be null, since the methods below use it without a test.
GameSetup::GameSetup(Game* game) : game_(game) {}

void GameSetup::set_parameters(const GameParameters& parameters) { game_->set_parameters(parameters); }
void GameSetup::set_mission(const std::shared_ptr<MissionBase>& mission) { game_->set_mission(mission); }

void GameSetup::set_buildings(const std::shared_ptr<Building>* buildings, int n) {
  game_->set_buildings(buildings, n);
}

void GameSetup::put_items(const ItemSystem& items, const std::shared_ptr<ItemHolder>& holder) {
  game_->put_items(items, holder);
}

void GameSetup::add_waves(const Wave* waves, int n) { game_->add_waves(waves, n); }
void GameSetup::set_rescuer(const std::shared_ptr<Rescuer>& rescuer) { game_->set_rescuer(rescuer); }
void GameSetup::set_cleaner(const std::shared_ptr<Cleaner>& cleaner) { game_->set_cleaner(cleaner); }
void GameSetup::set_seller(const std::shared_ptr<Seller>& seller) { game_->set_seller(seller); }

}  // namespace corva::tidewell::logic
