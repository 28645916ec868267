#pragma once

#include <memory>

#include "logic/GameCreator.hpp"

namespace corva::tidewell::gui {

class GameDesktop;

// Assembles a normal level when its game starts: the seller, the mission,
// the level's tuning, the customer waves, the rescuer, the cleaner and the
// buildings with their items, from the game data and the player's campaign;
// and the views of the beach's sprites, the buildings and the bought
// decors, whose renderers and obstacles go to the desktop. The view
// creators stay with it for the level, so that edited sprite lists are
// shown again.
class SimpleGameCreator : public logic::GameCreator {
 public:
  explicit SimpleGameCreator(GameDesktop& desktop);
  ~SimpleGameCreator() override;
  SimpleGameCreator(const SimpleGameCreator&) = delete;
  SimpleGameCreator& operator=(const SimpleGameCreator&) = delete;

  // Raises when the level has no building or the beach no decor; what was
  // set up before then stays in the game.
  void on_create(logic::GameSetup& setup) override;

  struct Impl_;

 private:
  std::unique_ptr<Impl_> impl_;
};

}  // namespace corva::tidewell::gui
