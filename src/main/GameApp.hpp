#pragma once

#include <memory>
#include <string>

#include "corva/kite/App.hpp"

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
  // and the program ends with the level (AutomaticPlayRun); the engine reads
  // every other argument.
  void ParseCommandLine(const std::string& name, const std::string& value) override;

  bool need_save_profile() const { return need_save_profile_; }
  gui::ScreenSystem* game_screen_system() const { return screen_system_.get(); }
  core::Profiles* profiles() const { return profiles_.get(); }

 private:
  void read_app_settings();
  void set_up_skins();
  void install_change_effect();

  std::unique_ptr<core::Profiles> profiles_;
  std::unique_ptr<gui::ScreenSystem> screen_system_;
  std::unique_ptr<kite::xml::Document> settings_;
  bool automatic_play_wanted_ = false;
  std::shared_ptr<AutomaticPlayRun> automatic_play_;
  bool need_save_profile_ = false;
};

}  // namespace corva::tidewell
