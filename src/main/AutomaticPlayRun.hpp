#pragma once

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "gui/controllers/PlayPace.hpp"
#include "main/AutomaticPlayMode.hpp"
#include "main/BetweenLevelsSteps.hpp"

namespace corva::tidewell::gui {
class GameScreen;
class ScreenSystem;
}  // namespace corva::tidewell::gui

namespace corva::tidewell {

class LevelTally;
class SearchLevelFinder;

// The program's unattended run ("-autoplay", with "-autoplay_pace" at a
// person's pace, with "-autoplay_slow" at a beginner's). The level's automatic player
// ("game/@user_emulator_enabled") plays the resort levels, the search
// levels are played by clicks on their finds (SearchLevelFinder), and the
// screens around the levels are passed as a player passes them
// (BetweenLevelsSteps), a new player named when there is none. After each
// level its result goes to the output, one line:
//   "Automatic play of <beach> <level>: level complete|level failed, money M, served S, time T of L s"
// (M: the money earned from the level's start to its mission's end; S: the
// customers served, 0 on a search level, which has none; T: the mission's
// time at its end, in seconds of game time; L: the level's time).
// Modes, the value of the switch:
// - "" (first_level): the first level, then its result card, read to its
//   last row and left up a few seconds more for a screenshot, and the end;
// - "campaign": level after level from the player's progress, a failed
//   level played again (three attempts, then the run gives up, saying so),
//   until the campaign is complete: "Automatic play: campaign complete";
// - "loop": as campaign, but the completed campaign starts over (as the
//   game starts it over) and the run never ends by itself.
// The run's result (succeeded) is the program's exit status: 0 when every
// level it played was complete, else 1 (GameApp::end_run).
class AutomaticPlayRun {
 public:
  using Mode = AutomaticPlayMode;
  using Click = BetweenLevelsSteps::Click;

  static constexpr const char* player_name = "Autoplay";
  // Updates of the result card, once read, before the first-level run ends (about three seconds).
  static constexpr int result_shown_updates = 150;
  // Attempts at one level before a campaign run gives up.
  static constexpr int campaign_attempts = 3;

  // The mode a value of the switch names; none for an unknown value.
  static std::optional<Mode> mode_named(const std::string& value);
  // Switches the automatic player on for the rest of the process, at the
  // pace given ("game/@user_emulator_pace"; the night finds are clicked at
  // that pace too); the configuration file is left as it is.
  static void enable_automatic_player(gui::PlayPace pace = gui::PlayPace::unpaced);

  // The screen system is not owned and must outlive the run; `click` clicks
  // the screen at a point; the lines go to `out`.
  AutomaticPlayRun(gui::ScreenSystem& screens, Mode mode, Click click, std::ostream& out = std::cout);
  ~AutomaticPlayRun();

  // One step after each update of the application; true once the run is over.
  bool update();
  // The run's result: true while every level it played was complete; false
  // once one was failed, even if a later attempt completed it (a campaign
  // given up on a level failed it three times).
  bool succeeded() const { return !level_failed_; }
  // The run's end: its result could not be saved in the folder (empty: the
  // user has no folder of their own). One line:
  //   "Automatic play: the result could not be saved[ in <folder>]"
  void report_result_not_saved(const std::string& folder);

 private:
  void play_level(gui::GameScreen& level);
  void report_level_end(bool complete);
  void count_attempt(bool complete);
  bool is_campaign_complete() const;

  gui::ScreenSystem& screens_;
  Mode mode_;
  Click click_;
  std::ostream& out_;
  BetweenLevelsSteps steps_;
  std::shared_ptr<LevelTally> tally_;
  std::unique_ptr<SearchLevelFinder> finder_;
  bool first_level_reported_ = false;
  int result_shown_for_ = 0;
  int failures_ = 0;
  bool campaign_complete_ = false;
  bool level_failed_ = false;
  bool over_ = false;
};

}  // namespace corva::tidewell
