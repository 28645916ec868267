#pragma once

// A real logic game driven as the level's desktop drives it: every frame the
// game takes and processes its queued actions, then each registered listener
// hears each action of the batch in order.

#include <memory>
#include <vector>

#include "logic/GameActionListener.hpp"
#include "logic/customers_fixture.hpp"

namespace listener_test {

namespace logic = corva::tidewell::logic;

class DesktopListenerTest : public customers_test::LevelTest {
 protected:
  void listen(const std::shared_ptr<logic::GameActionListener>& listener) { listeners_.push_back(listener); }

  std::vector<logic::GameAction> dispatch() {
    const std::vector<logic::GameAction> actions = frame();
    for (const logic::GameAction& action : actions)
      for (const auto& listener : listeners_) listener->on_game_action(action);
    return actions;
  }

  // Starts the game; the listeners hear its game_started.
  void start_level() {
    game.start(level);
    dispatch();
  }

  // Queues the action and lets the desktop hand it over.
  void deliver(const logic::GameAction& action) {
    game.add_action(action);
    dispatch();
  }

 private:
  std::vector<std::shared_ptr<logic::GameActionListener>> listeners_;
};

}  // namespace listener_test
