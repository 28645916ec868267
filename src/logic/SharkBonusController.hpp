#pragma once

#include <memory>

#include "logic/BonusController.hpp"

namespace corva::tidewell::logic {

struct Wave;

// Makes shark bonuses in timed waves, from a start delay after game_started
// on, and keeps apart the places where sharks frighten customers: a shark
// whose footprint overlaps that of a frightening shark waits.
class SharkBonusController : public BonusController {
 public:
  explicit SharkBonusController(BonusManager* manager);
  ~SharkBonusController() override;

  void update(float dt) override;
  void on_game_started(const GameAction& action) override;
  void on_bonus_appeared(const GameAction& action) override;
  void on_bonus_disappeared(const GameAction& action) override;
  void on_shark_select_customer(const GameAction& action) override;
  void on_shark_reset_customer(const GameAction& action) override;

  // Appends the level's shark waves, which then repeat in a cycle.
  void set_waves(const Wave* waves, int n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
