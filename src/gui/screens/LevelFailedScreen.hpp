#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class StringPushButton;
}

namespace corva::tidewell::gui {

// The card over a level whose time ran out: a fixed text, "ok" back to
// where the level was started and "replay". It only reports the choice;
// its creator's handler pops it, then acts.
class LevelFailedScreen : public BasicModalScreen {
 public:
  using Handler = std::function<void()>;

  explicit LevelFailedScreen(ScreenSystem& system);
  ~LevelFailedScreen() override;

  // Empty handlers make the choices do nothing.
  void set_menu_handler(Handler handler);
  void set_replay_handler(Handler handler);

  // Every activation plays the cue again, also when a screen above is popped.
  void on_activated() override;
  // Escape is "ok"; Enter does nothing.
  void on_escape() override;
  void on_draw(Kite::Graphics& g) override;

  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& replay_button() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<LevelFailedScreen> create_level_failed_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
