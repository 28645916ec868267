#pragma once

namespace corva::tidewell::logic {

class GameSetup;

// Fills a game when its level starts: the parameters, the mission, the
// seller and, as far as the level has them, the rescuer, the cleaner, the
// buildings with their items and the customer waves. The game calls
// on_create once, from Game::start.
class GameCreator {
 public:
  virtual ~GameCreator();
  virtual void on_create(GameSetup& setup) = 0;
};

}  // namespace corva::tidewell::logic
