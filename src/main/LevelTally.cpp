/*
 * Follows one level's money and time until its mission is over, and counts customers served from
 * the actions it hears.
 */
#include "main/LevelTally.hpp"

#include "logic/GameAction.hpp"
#include "logic/MissionBase.hpp"

namespace corva::tidewell {

LevelTally::LevelTally(int start_money) : start_money_(start_money) {}

void LevelTally::watch(const logic::MissionBase& mission, int money) {
  if (mission_over_) return;
  // Negative when the player has spent more than came in.
  earned_ = money - start_money_;
  elapsed_ = mission.elapsed_time();
  mission_over_ = mission.is_over();
}

void LevelTally::on_game_action(const logic::GameAction& action) {
  if (action.kind() == logic::customer_served) ++served_;
}

}  // namespace corva::tidewell
