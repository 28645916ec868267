#pragma once

#include <functional>
#include <memory>

#include "corva/math/Point2.hpp"
#include "logic/BonusBase.hpp"

namespace corva::tidewell::logic {

class Shark;

// Brings a shark into the level. The bonus repeatedly picks a customer at a
// building, frightens it for a while and then scares it; once the player has
// hit the shark its maximum number of times, the bonus asks it to dive, and
// the bonus ends when the interface has played the dive.
class SharkBonus : public BonusBase, public std::enable_shared_from_this<SharkBonus> {
 public:
  // Answers whether the shark may frighten from its position; given by the
  // shark-bonus controller.
  using PlaceTest = std::function<bool(const corva::math::Point2<float>& position)>;

  SharkBonus();
  ~SharkBonus() override;

  void update(float dt) override;
  // Makes the shark and adds it to the game's objects.
  void on_attach() override;
  // Removes the shark from the game and lets the victim go.
  void on_detach() override;
  void apply(BonusManager* manager) override;
  // The shark has dived.
  bool is_expired() const override;
  void on_customer_wants_to_leave(const GameAction& action) override;
  void on_customer_took_item(const GameAction& action) override;
  void on_bonus_appeared(const GameAction& action) override;
  void on_bonus_disappeared(const GameAction& action) override;

  // Empty until the bonus is attached to the game.
  const std::shared_ptr<Shark>& shark() const;
  // While suspended (the interface plays the shark's approach) the bonus does
  // nothing in update.
  void suspend();
  void resume();
  // Starts the countdown to the next choice of a customer.
  void restart_scare_timer();
  void set_scaring_allowed(bool allowed);
  bool scaring_allowed() const;
  // 0 when a fright starts, 1 when it ends, and 1 outside a fright.
  float scare_progress() const;
  // Without a place test the bonus never picks a customer.
  void set_place_test(PlaceTest test);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
