#include "main/AutomaticPlayRun.hpp"

#include <iostream>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/GameAction.hpp"
#include "logic/MissionBase.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell {

namespace {

template <class Screen>
Screen* find_screen(const gui::ScreenSystem& screens) {
  for (auto* screen : screens.stack())
    if (auto* found = dynamic_cast<Screen*>(screen)) return found;
  return nullptr;
}

template <class Screen>
bool on_top(const gui::ScreenSystem& screens) {
  return dynamic_cast<Screen*>(screens.top_screen()) != nullptr;
}

core::Session& session_of(const gui::ScreenSystem& screens) { return screens.session_controller()->session(); }

}  // namespace

void AutomaticPlayRun::enable_automatic_player() {
  kite::application_config().set<bool>("game/@user_emulator_enabled", true);
  logic::config_keys::game_user_emulator_enabled.sync();
}

AutomaticPlayRun::AutomaticPlayRun(gui::ScreenSystem& screens) : screens_(screens) {}

AutomaticPlayRun::~AutomaticPlayRun() = default;

bool AutomaticPlayRun::update() {
  if (reported_) return ++result_shown_for_ >= result_shown_updates;
  if (on_top<gui::NewPlayerScreen>(screens_)) {
    name_new_player();
  } else if (auto* menu = dynamic_cast<gui::MainMenuScreen*>(screens_.top_screen())) {
    if (!play_pressed_ && session_of(screens_).has_current_profile()) {
      play_pressed_ = true;
      menu->on_play();
    }
  } else if (auto* level = dynamic_cast<gui::GameScreen*>(screens_.top_screen())) {
    watch_level(*level);
  }
  if (on_top<gui::LevelCompleteScreen>(screens_)) report(true);
  if (on_top<gui::LevelFailedScreen>(screens_)) report(false);
  return false;
}

void AutomaticPlayRun::name_new_player() {
  if (auto* menu = find_screen<gui::MainMenuScreen>(screens_)) menu->on_new_player_name(player_name);
}

// The money is counted from the level's start to its mission's end: the
// level's end adds its rewards.
void AutomaticPlayRun::watch_level(gui::GameScreen& level) {
  auto* desktop = dynamic_cast<gui::GameDesktop*>(level.desktop());
  if (!level.is_level_started() || !desktop) return;
  const core::Session& session = session_of(screens_);
  const auto player = session.current_profile()->find_property<core::CampaignPlayer>();
  if (!player) return;
  if (!listening_) {
    desktop->add_listener(shared_from_this());
    listening_ = true;
    start_money_ = player->money();
  }
  // The payment that completes the mission comes in the update that ends it.
  if (mission_over_) return;
  earned_money_ = player->money() - start_money_;
  mission_over_ = desktop->mission()->is_over();
}

void AutomaticPlayRun::report(bool complete) {
  reported_ = true;
  const core::Session& session = session_of(screens_);
  std::cout << "Automatic play of " << session.current_beach_id() << " " << session.current_level_id()
            << ": " << (complete ? "level complete" : "level failed") << ", money " << earned_money_ << ", served "
            << served_ << std::endl;
}

void AutomaticPlayRun::on_game_action(const logic::GameAction& action) {
  if (action.kind() == logic::customer_served) ++served_;
}

bool AutomaticPlayRun::is_finished() { return false; }

}  // namespace corva::tidewell
