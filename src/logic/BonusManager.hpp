#pragma once

#include <memory>

namespace corva::tidewell::logic {

class BonusBase;
class BonusController;
class Game;
class GameAction;

// Owns the bonuses of a level and the controllers that make them. Each update
// drops the finished bonuses (queuing bonus_disappeared), steps the active
// ones and the controllers, and makes at most one pending bonus active
// (queuing bonus_appeared).
class BonusManager {
 public:
  explicit BonusManager(Game* game);
  ~BonusManager();
  BonusManager(const BonusManager&) = delete;
  BonusManager& operator=(const BonusManager&) = delete;

  void update(float dt);
  // The controllers first, then the active bonuses; pending bonuses see no
  // actions.
  void process_actions(const GameAction* actions, int n);
  // Appends an activated bonus to the pending bonuses.
  void add_bonus(const std::shared_ptr<BonusBase>& bonus);
  void add_controller(const std::shared_ptr<BonusController>& controller);
  // Detaches the active bonuses and forgets every bonus and controller,
  // without queuing bonus_disappeared.
  void reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
