#pragma once

#include <functional>
#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// The click chain of a level: a level from 0 to 1 that rises by one step for
// each link the desktop adds, one link after the other, and falls again
// after a pause, divided into stages by the tuning's stage table. A customer
// rejecting an item, or leaving scared or dissatisfied, breaks the chain and
// brings the level back to 0 at once. Game thread only.
class ClickChainAnimationController : public logic::GameActionListener {
 public:
  using StageChangedCallback = std::function<void(int old_stage, int new_stage)>;
  using StepAddedCallback = std::function<void()>;
  using ChainBrokenCallback = std::function<void()>;

  // Reads the tuning of "root/game/click-chain-animation-controller" from
  // the common properties; the session's "click-chain-money" perk adjusts
  // the pause before the fall. The session is not kept.
  explicit ClickChainAnimationController(const core::Session& session);
  ~ClickChainAnimationController() override;
  ClickChainAnimationController(const ClickChainAnimationController&) = delete;
  ClickChainAnimationController& operator=(const ClickChainAnimationController&) = delete;

  // Breaks the chain on a rejected item and on a scared or dissatisfied
  // departure.
  void on_game_action(const logic::GameAction& action) override;
  // Never: the controller lives as long as the level view.
  bool is_finished() override;

  void update(float dt);
  // One more link of the chain; nothing while disabled.
  void add_step();
  void set_enabled(bool enabled);
  bool is_enabled() const;

  // The chain's level, 0 to 1.
  float level() const;
  // The position, from 0 in the order of the stages' levels, of the stage
  // that holds the level; it prices the items taken.
  int stage_position() const;
  // Links added since the chain was last broken.
  int chain_length() const;

  void set_stage_changed_callback(StageChangedCallback callback);
  void set_step_added_callback(StepAddedCallback callback);
  void set_chain_broken_callback(ChainBrokenCallback callback);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
