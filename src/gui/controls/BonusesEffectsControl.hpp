#pragma once

#include <memory>

#include "corva/kite/screens/BasicStatic.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::logic {
class BonusBase;
class Game;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class BonusEffectViewBase;

// Shows in the scene the effect of the customer bonus that appeared last,
// while that bonus lasts. It follows the bonuses through the game actions,
// keeps at most one effect view and draws it over the desktop's other
// children: each new order balloon sends it back on top. Nothing is updated
// or drawn before the game has started. Main thread only.
class BonusesEffectsControl : public kite::BasicStatic, public logic::GameActionListener {
 public:
  // Joins the parent's children at once.
  BonusesEffectsControl(kite::Control* parent, logic::Game* game, core::Session* session);
  ~BonusesEffectsControl() override;

  // The effect shown now; null while there is none.
  const BonusEffectViewBase* view() const;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return false; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
