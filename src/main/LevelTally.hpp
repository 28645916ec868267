#pragma once

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell {

// What one level earned while the automatic play watched it: the customers
// served, heard from the level's game actions, the money from the level's
// start to its mission's end (the end of the level then adds its rewards,
// which are not the play's) and the mission's time at its end.
class LevelTally : public logic::GameActionListener {
 public:
  explicit LevelTally(int start_money);

  // After each update of the level, with the player's money now. The
  // payment that completes the mission comes in the update that ends it.
  void watch(const logic::MissionBase& mission, int money);

  int served() const { return served_; }
  int earned() const { return earned_; }
  float elapsed() const { return elapsed_; }

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return false; }

 private:
  int start_money_;
  int earned_ = 0;
  int served_ = 0;
  float elapsed_ = 0;
  bool mission_over_ = false;
};

}  // namespace corva::tidewell
