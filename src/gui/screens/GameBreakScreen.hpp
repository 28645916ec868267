#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class StringPushButton;
}

namespace corva::tidewell::gui {

// The menu over a level on a break: continue, options, exit and restart.
// It only reports the choice; its creator's handler pops it, then acts.
class GameBreakScreen : public BasicModalScreen {
 public:
  enum ButtonId : int { button_exit = 0, button_continue = 1, button_options = 2, button_restart = 3 };

  using ButtonHandler = std::function<void(ButtonId)>;

  explicit GameBreakScreen(ScreenSystem& system);
  ~GameBreakScreen() override;

  // An empty handler makes every choice do nothing.
  void set_button_handler(ButtonHandler handler);

  // Escape reports continue; Enter does nothing.
  void on_escape() override;

  kite::StringPushButton& button(ButtonId id) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<GameBreakScreen> create_game_break_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
