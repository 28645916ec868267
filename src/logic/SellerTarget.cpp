/*
 * Turns a call from the interface into an action added to the game. The Game pointer is not owned
 * and must outlive this object.
 */
#include "logic/SellerTarget.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SellerTarget", corva::log_channel_info, 0);

SellerTarget::SellerTarget(Game* game) : game_(game) {}

void SellerTarget::notify_seller_target_changed() { game_->add_action(make_game_action_seller_target_changed()); }

}  // namespace corva::tidewell::logic
