#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corva/kite/App.hpp"
#include "gui/controllers/PlayPace.hpp"
#include "main/AutomaticPlayMode.hpp"

namespace corva::kite::xml {
class Document;
}
namespace corva::tidewell::core {
class Profiles;
}
namespace corva::tidewell::gui {
class ScreenSystem;
}

namespace corva::tidewell {

class AutomaticPlayRun;

// The game's application: it names the product, reads "app.xml", fixes the
// screen at 1024 x 768, points the data, skin and property layers at their
// folders and files, owns the player profiles and the game's screen system,
// loads the game data and the music playlists, and ends when the screen
// stack is empty after the session has started.
class GameApp : public kite::App {
 public:
  // Raises "Cannot load app.xml" when the settings file cannot be read.
  GameApp();
  // Destroys the screen system first, then the singletons and the skins,
  // then the profiles, which save themselves.
  ~GameApp() override;

  void Init() override;
  void GotFocus() override;
  void LostFocus() override;
  bool UpdateApp() override;
  // True once the session has started and no screen is left or queued.
  bool is_finished() override;
  kite::ScreenSystem* create_screen_system() override;
  bool on_close_request() override;
  // "-autoplay": the automatic player plays the first level of a new player
  // and the program ends with the level; "-autoplay=campaign" plays the
  // campaign to its end, "-autoplay=loop" over and over (AutomaticPlayRun).
  // Any other value is refused. "-time_scale=N" (1 to 100) runs the clock N
  // times faster, for the unattended runs of the tests; any other value is
  // refused. The engine reads every other argument.
  void ParseCommandLine(const std::string& name, const std::string& value) override;
  // A run of the automatic player (even one whose mode was refused) has
  // nobody to answer a box.
  bool IsUnattendedRun() override;
  // Saves the players a last time, when the game has ended, and answers the
  // process's exit code. A save that fails is not passed over: a player who
  // ended the game is told in a box; an unattended run says so on its output
  // and ends with 2; a stop signal ends without a word (the log has why).
  // Else the automatic player's result: 1 once a level of its run was
  // failed, 0 when every level it played was complete.
  int end_run();

  bool need_save_profile() const { return need_save_profile_; }
  gui::ScreenSystem* game_screen_system() const { return screen_system_.get(); }
  core::Profiles* profiles() const { return profiles_.get(); }

 private:
  void read_app_settings();
  void set_up_skins();
  void install_change_effect();
  // A click of the left button at a point of the window, as a hand's.
  void click_at(int x, int y);
  // The box that tells a player ending the game that the progress could not
  // be saved in the folder.
  void tell_progress_not_saved(const std::string& folder);

  std::unique_ptr<core::Profiles> profiles_;
  std::unique_ptr<gui::ScreenSystem> screen_system_;
  std::unique_ptr<kite::xml::Document> settings_;
  std::optional<AutomaticPlayMode> automatic_play_mode_;
  bool automatic_play_asked_ = false;
  // "-autoplay_pace": the automatic player at a person's pace;
  // "-autoplay_slow": at a beginner's, half a person's.
  gui::PlayPace automatic_play_pace_ = gui::PlayPace::unpaced;
  std::unique_ptr<AutomaticPlayRun> automatic_play_;
  bool need_save_profile_ = false;
};

}  // namespace corva::tidewell
