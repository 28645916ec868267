#pragma once

#include <memory>

#include "logic/BonusKind.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::logic {

class BonusManager;
class GameAction;

// A temporary game object that changes the rules of the level while it is
// active. The bonus manager attaches it to the game (it never joins the
// game's object list), steps it, hands it the game actions and drops it once
// it is finished.
class BonusBase : public Obj {
 public:
  explicit BonusBase(bonus::BonusKind kind);
  ~BonusBase() override;

  virtual void apply(BonusManager* manager) = 0;
  // A reason of the bonus's own to end; the bonus manager drops it then.
  virtual bool is_expired() const;

  virtual void on_customer_appeared(const GameAction& action);
  virtual void on_customer_served(const GameAction& action);
  virtual void on_customer_wants_to_leave(const GameAction& action);
  virtual void on_customer_took_item(const GameAction& action);
  virtual void on_bonus_appeared(const GameAction& action);
  virtual void on_bonus_disappeared(const GameAction& action);

  bonus::BonusKind kind() const;
  // The bonus manager that owns the bonus; null until `activate`.
  BonusManager* manager() const;
  // Stores the manager, clears `finished` and applies the bonus.
  void activate(BonusManager* manager);
  void finish();
  // Finished, or expired.
  bool is_finished() const;
  // Hands the action to the handler of its kind; other kinds are ignored.
  void process_action(const GameAction& action);
  void process_actions(const GameAction* actions, int n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
