#pragma once

#include <string>

#include "logic/BonusKind.hpp"

namespace Kite {
class Graphics;
}

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::logic {
class Game;
class GameAction;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// What the scene shows of one active customer bonus. The bonus effects
// control keeps one at a time, updates and draws it while the level runs and
// hands it every game action.
class BonusEffectViewBase {
 public:
  BonusEffectViewBase(logic::Game* game, core::Session* session) : game(game), session(session) {}
  virtual ~BonusEffectViewBase() = default;
  BonusEffectViewBase(const BonusEffectViewBase&) = delete;
  BonusEffectViewBase& operator=(const BonusEffectViewBase&) = delete;

  virtual void update(float dt) = 0;
  // In the coordinates of the bonus effects control.
  virtual void draw(Kite::Graphics& graphics) = 0;
  virtual void on_game_action(const logic::GameAction& /*action*/) {}

 protected:
  logic::Game* game;
  core::Session* session;
};

// "root/game/bonuses-effects/" + the kind's name: the skin node of the
// kind's effect.
std::string bonus_effect_skin_path(logic::bonus::BonusKind kind);

}  // namespace corva::tidewell::gui
