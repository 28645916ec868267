#include "main/BetweenLevelsSteps.hpp"

#include "core/Session.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"

namespace corva::tidewell {

namespace {

template <class... Screens>
bool is_one_of(corva::screens::Screen& screen) {
  return ((dynamic_cast<Screens*>(&screen) != nullptr) || ...);
}

// The results are read to the end, as a player reads them, before the card
// counts as settled.
bool still_showing(const corva::screens::Screen* screen) {
  const auto* card = dynamic_cast<const gui::LevelCompleteScreen*>(screen);
  return card != nullptr && !card->is_column_shown();
}

}  // namespace

BetweenLevelsSteps::BetweenLevelsSteps(gui::ScreenSystem& screens, Click click, std::string player_name)
    : screens_(screens), click_(std::move(click)), player_name_(std::move(player_name)) {}

// A change of screens in progress holds the player's hand: the next screen
// only settles once the change effect has played (and the results card once
// its column has appeared).
void BetweenLevelsSteps::update() {
  corva::screens::Screen* top = screens_.top_screen();
  const auto& effect = screens_.change_effect();
  if (top != top_ || (effect && effect->is_running()) || still_showing(top)) {
    top_ = top;
    on_top_for_ = 0;
  }
  if (top == nullptr || ++on_top_for_ < settle_updates) return;
  act_on(*top);
  on_top_for_ = settle_updates - retry_updates;
}

void BetweenLevelsSteps::act_on(corva::screens::Screen& screen) {
  if (!act_on_menus(screen) && !act_on_cards(screen)) act_between_levels(screen);
}

bool BetweenLevelsSteps::act_on_menus(corva::screens::Screen& screen) {
  if (is_one_of<gui::NewPlayerScreen>(screen)) {
    for (auto* below : screens_.stack())
      if (auto* menu = dynamic_cast<gui::MainMenuScreen*>(below)) menu->on_new_player_name(player_name_);
    return true;
  }
  // The list comes up when no player was logged in last (the saved players'
  // file damaged): the one it has chosen plays.
  if (auto* players = dynamic_cast<gui::SelectPlayerScreen*>(&screen)) {
    players->on_enter();
    return true;
  }
  if (auto* menu = dynamic_cast<gui::MainMenuScreen*>(&screen)) {
    if (screens_.session_controller()->session().has_current_profile()) menu->on_play();
    return true;
  }
  if (auto* question = dynamic_cast<gui::ConfirmSavedGameScreen*>(&screen)) {
    // Going on with the saved game: a finished campaign starts over by itself.
    click_on(question->button(gui::ConfirmSavedGameScreen::button_ok));
    return true;
  }
  if (auto* question = dynamic_cast<gui::MessageBoxScreen*>(&screen)) {
    question->on_enter();
    return true;
  }
  return false;
}

// Escape is each card's way on: the results and the failed level's card
// lead back, the task card and a break menu to the level.
bool BetweenLevelsSteps::act_on_cards(corva::screens::Screen& screen) {
  if (is_one_of<gui::LevelCompleteScreen, gui::LevelFailedScreen, gui::LevelTaskScreen, gui::PerksScreen,
                gui::GameBreakScreen>(screen)) {
    dynamic_cast<kite::BasicScreen&>(screen).on_escape();
    return true;
  }
  if (auto* notice = dynamic_cast<gui::GamePauseScreen*>(&screen)) {
    click_on(notice->control());
    return true;
  }
  return false;
}

void BetweenLevelsSteps::act_between_levels(corva::screens::Screen& screen) {
  if (auto* map = dynamic_cast<gui::CampaignScreen*>(&screen)) map->on_play();
  if (auto* upgrades = dynamic_cast<gui::UpgradesScreen*>(&screen)) upgrades->impl().on_start();
}

void BetweenLevelsSteps::click_on(const kite::Control& control) {
  const auto at = control.absolute_position();
  const auto size = control.dimensions();
  click_(at.x + size.width / 2, at.y + size.height / 2);
}

}  // namespace corva::tidewell
