#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::tidewell::gui {

// The notice over a paused level: one text, gone at the first click or
// space bar. Unlike the other cards it closes itself (it queues its own pop)
// and then tells its creator, which resumes the level.
class GamePauseScreen : public BasicModalScreen {
 public:
  explicit GamePauseScreen(ScreenSystem& system);
  ~GamePauseScreen() override;

  // Runs once, right after the screen has queued its pop.
  void set_close_handler(std::function<void()> handler);

  void calculate() override;
  // The text alone: the notice has no caption.
  void on_draw(Kite::Graphics& g) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<GamePauseScreen> create_game_pause_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
