#pragma once

#include <memory>
#include <string>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::gui {
class GameScreen;
class ScreenSystem;
}  // namespace corva::tidewell::gui

namespace corva::tidewell {

// The program's unattended run ("-autoplay"): it names a new player, presses
// Play, lets the automatic player of the level ("game/@user_emulator_enabled")
// play the first level, and once the level is over prints its result (complete
// or failed, the money it earned, the customers served) on the standard output
// and leaves the result card up for a few seconds, for a screenshot.
// It listens to the level's game actions to count the customers served.
class AutomaticPlayRun : public logic::GameActionListener,
                         public std::enable_shared_from_this<AutomaticPlayRun> {
 public:
  static constexpr const char* player_name = "Autoplay";
  // Updates of the result card before the run ends (about three seconds).
  static constexpr int result_shown_updates = 150;

  // Switches the automatic player on for the rest of the process; the
  // configuration file is left as it is.
  static void enable_automatic_player();

  // The screen system is not owned and must outlive the run.
  explicit AutomaticPlayRun(gui::ScreenSystem& screens);
  ~AutomaticPlayRun() override;

  // One step after the application's update; true once the level's result
  // has been printed and shown for a while.
  bool update();

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;

 private:
  void name_new_player();
  void watch_level(gui::GameScreen& level);
  void report(bool complete);

  gui::ScreenSystem& screens_;
  bool play_pressed_ = false;
  bool listening_ = false;
  bool mission_over_ = false;
  bool reported_ = false;
  int result_shown_for_ = 0;
  int served_ = 0;
  int start_money_ = 0;
  int earned_money_ = 0;
};

}  // namespace corva::tidewell
