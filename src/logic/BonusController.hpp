#pragma once

#include <memory>

namespace corva::tidewell::logic {

class BonusBase;
class BonusManager;
class GameAction;

// Decides when bonuses are made and hands them to its bonus manager.
class BonusController {
 public:
  explicit BonusController(BonusManager* manager);
  virtual ~BonusController();
  BonusController(const BonusController&) = delete;
  BonusController& operator=(const BonusController&) = delete;

  virtual void update(float dt) = 0;

  virtual void on_game_started(const GameAction& action);
  virtual void on_customer_served(const GameAction& action);
  virtual void on_bonus_appeared(const GameAction& action);
  virtual void on_bonus_disappeared(const GameAction& action);
  virtual void on_shark_select_customer(const GameAction& action);
  virtual void on_shark_reset_customer(const GameAction& action);
  virtual void on_customer_wants_to_building(const GameAction& action);

  // Appends the bonus to the manager's pending bonuses.
  void add_bonus(const std::shared_ptr<BonusBase>& bonus);
  // Hands the action to the handler of its kind; other kinds are ignored.
  void process_action(const GameAction& action);
  void process_actions(const GameAction* actions, int n);

 protected:
  BonusManager* manager() const { return manager_; }

 private:
  BonusManager* manager_;
};

}  // namespace corva::tidewell::logic
