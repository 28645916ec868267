#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/screens/BasicScreen.hpp"

namespace corva::kite {
class StringButton;
}

namespace corva::tidewell::gui {

// The hub the player returns to between sessions of play: the animated
// background and logo, the version, the play, options and exit buttons and a
// log-off button labelled with the player's name. Whenever it is shown it
// makes sure a player is logged in. Play leads into the campaign (through
// the first story on a profile's first play, or through a continue-or-new
// question once the first level is passed); exit asks first and then ends
// the program, or shows the survey in survey mode. In the story preview mode
// play shows every story of the game in turn.
class MainMenuScreen : public BasicScreen {
 public:
  using ScreenFactory = std::function<std::shared_ptr<BasicScreen>(ScreenSystem&)>;

  // Hooks for the campaign map and the level screen, which play leads to and
  // which the level's part of the game connects. While a hook is empty play
  // stops short of its screen: the first story still plays and then leaves
  // the player in the menu.
  static void set_campaign_screen_factory(ScreenFactory factory);
  static void set_game_screen_factory(ScreenFactory factory);

  explicit MainMenuScreen(ScreenSystem& system);
  // Takes its screen-attached handler out of the screen system.
  ~MainMenuScreen() override;

  // Rebuilds the buttons and animations, then starts the menu music.
  void on_activated() override;
  // Makes sure a player is logged in, then labels the log-off button.
  void on_shown() override;
  void calculate() override;
  void on_draw(Kite::Graphics& g) override;

  void on_play();
  void on_options();
  void on_exit();
  void on_exit_answer(int value);
  void on_logoff();
  // The first profile's name, without the blanks at its ends: a name that
  // is then empty, or shown as a profile's name is shown, is refused and the
  // new player card stays open.
  void on_new_player_name(const std::string& typed);
  void ensure_profile();

  // Named after the current player, empty without one.
  const kite::StringButton& logoff_button() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<MainMenuScreen> create_main_menu_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
