#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::gui {

class GameDesktopCommon;
struct LevelStatistics;

// The screen on which one level is played. It makes the level's desktop for
// the kind of the session's current level, waits for the background loads,
// starts the level and drives it every frame, and runs the flow around it:
// the level task card, the pause notice when asked or when the application
// loses the focus, the break menu with its questions, the options, restart
// and skip, the complete and failed cards, the level's finish story and the
// return to the screen that started the level. The level's outcome (the
// campaign's rewards, the level's result and progress) is stored and saved
// in one step when the level ends, before any card shows it. An error while
// the level is made or played ends the level, not the program: the player
// is told and is back on the screen before.
class GameScreen : public BasicScreen {
 public:
  // Makes the desktop of a level kind (0 normal, 1 search) as a child of the
  // screen's root control; the controller's pointer outlives the desktop.
  using DesktopFactory = std::function<std::shared_ptr<GameDesktopCommon>(
      kite::Control& parent, const std::shared_ptr<SessionControllerBase>& controller)>;

  // One factory per level kind, for the whole process; an empty factory
  // removes the kind. The first game screen made while no kind has one
  // registers the resort desktop for kind 0 and the search desktop for kind 1.
  static void set_desktop_factory(int level_kind, DesktopFactory factory);

  explicit GameScreen(ScreenSystem& system);
  // Stops a started level, then rolls back the level's open transaction, so
  // that profiles saved afterwards hold the campaign as it was before.
  ~GameScreen() override;

  // Shown: the level goes on (when something had paused it); hidden under
  // another screen: the level pauses.
  void on_shown() override;
  void on_hidden() override;
  void calculate() override;
  // Black over the whole screen while the desktop is hidden.
  void on_draw(Kite::Graphics& g) override;

  // Null between a release and the next desktop.
  GameDesktopCommon* desktop() const;
  const LevelStatistics& statistics() const;
  bool is_level_started() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<GameScreen> create_game_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
