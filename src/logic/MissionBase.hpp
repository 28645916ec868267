#pragma once

#include <memory>

#include "logic/MissionKind.hpp"

namespace corva::tidewell::logic {

class Game;
class GameAction;

// The goal of a level. The game steps it, hands it every batch of game
// actions and asks `is_over` after each step; the interface adds the money
// that the player earns and reads the counters for the mission views.
class MissionBase {
 public:
  explicit MissionBase(MissionKind kind);
  virtual ~MissionBase();
  MissionBase(const MissionBase&) = delete;
  MissionBase& operator=(const MissionBase&) = delete;

  // Sets the progress to the goal.
  virtual void complete() = 0;
  virtual bool is_completed() const = 0;
  // The subclass part of `update`.
  virtual void on_update(float dt) = 0;
  virtual void process_actions(const GameAction* actions, int n);
  virtual void add_money(int amount);
  // Task lines that the mission shows in the mission panel.
  virtual int task_slot_count() const;

  MissionKind kind() const;
  void set_game(Game* game);
  // Advances the mission time until the mission is completed or just past its
  // limit, then runs the subclass step.
  void update(float dt);
  // Completed, or past a time limit above 0.
  bool is_over() const;
  float elapsed_time() const;
  // 0 or less means no limit.
  void set_time_limit(float seconds);
  // Read by the interface only; the mission's own steps ignore it.
  void stop();
  bool is_stopped() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
