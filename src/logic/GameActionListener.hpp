#pragma once

namespace corva::tidewell::logic {

class GameAction;

// How the interface's controllers, renderers and views receive game actions:
// once per action of a frame's batch, in batch order, after the game and the
// session have processed the batch. The owners keep their listeners in their
// own lists.
class GameActionListener {
 public:
  virtual ~GameActionListener() = 0;
  virtual void on_game_action(const GameAction& action) = 0;
  // True once the listener has nothing more to do (a renderer link whose
  // object is gone); most answer false.
  virtual bool is_finished() = 0;
};

}  // namespace corva::tidewell::logic
