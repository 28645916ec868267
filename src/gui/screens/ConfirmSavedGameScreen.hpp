#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class StringPushButton;
}

namespace corva::tidewell::gui {

// The three-way question asked when the player presses play over a saved
// game: continue it, start a new game, or stay in the menu. It only reports
// the choice; its creator's handler pops it, then acts.
class ConfirmSavedGameScreen : public BasicModalScreen {
 public:
  enum ButtonId : int { button_ok = 0, button_cancel = 1, button_new = 2 };

  using ResultHandler = std::function<void(ButtonId)>;

  explicit ConfirmSavedGameScreen(ScreenSystem& system);
  ~ConfirmSavedGameScreen() override;

  // An empty handler makes every choice do nothing.
  void set_result_handler(ResultHandler handler);

  // Escape reports cancel; Enter does nothing, so that a stray key press
  // never picks between continuing and starting over.
  void on_escape() override;
  void on_draw(Kite::Graphics& g) override;

  kite::StringPushButton& button(ButtonId id) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<ConfirmSavedGameScreen> create_confirm_saved_game_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
