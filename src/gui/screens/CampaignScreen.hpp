#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gui/screens/BasicScreen.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::gui {

class CampaignLevelMarkersControl;
class CampaignProgressControl;
class LevelRequirementsControl;
class MoneyControl;

// The campaign map between levels: a picture of every beach the player has
// reached, the level markers and progress decorations, the player's money
// (a click on it opens the perks) and a play and a menu button. Play starts
// the current level of the current beach, passing through the upgrades
// screen whenever something can be bought and through the level's start
// story when it has one. The current beach is chosen here, never by the
// player: the stored one while it is open, else the first open beach. With
// "game/@beach_replay_enabled" a complete beach offers to be played again.
// Nothing is built until the player's campaign has been started; every
// activation rebuilds it all from the profile.
class CampaignScreen : public BasicScreen {
 public:
  explicit CampaignScreen(ScreenSystem& system);
  ~CampaignScreen() override;

  void on_activated() override;
  void on_deactivated() override;
  void calculate() override;
  void on_draw(Kite::Graphics& g) override;
  // Escape goes back as the menu button does.
  void on_escape() override;

  // Back to the main menu: the screen pops itself.
  void back();
  // Play and the handlers of the screens it opens, as the buttons run them.
  void on_play();
  void open_perks();
  void confirm_replay(const std::string& beach_id);

  // Null until the campaign is started and the screen built.
  CampaignLevelMarkersControl* markers() const;
  CampaignProgressControl* progress() const;
  MoneyControl* money() const;
  // Only with "game/@level_requirements_control_enabled".
  LevelRequirementsControl* requirements() const;
  kite::Control* play_button() const;
  kite::Control* menu_button() const;
  // The beach pictures in campaign order, and the replay buttons.
  std::size_t beach_button_count() const;
  kite::Control& beach_button(std::size_t index) const;
  std::size_t replay_button_count() const;
  kite::Control& replay_button(std::size_t index) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<CampaignScreen> create_campaign_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
