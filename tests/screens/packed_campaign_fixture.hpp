#pragma once

// The packed game on the software display, played along its campaign the
// way a player goes: from the main menu by the saved game to the campaign
// map, and from a day's task card into the level.

#include <gtest/gtest.h>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {

class PackedCampaignTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    ConfigureUser("screen", "acceleration_3d=\"false\" full_screen=\"false\"");
  }

  corva::tidewell::core::Session& session() const { return screens().session_controller()->session(); }
  corva::tidewell::core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<corva::tidewell::core::CampaignPlayer>();
  }

  // From the main menu by the saved game to the campaign map.
  void OpenTheMap() {
    ClickAt(packed_play_x, packed_play_y);
    Settle();
    auto* saved_game = top<corva::tidewell::gui::ConfirmSavedGameScreen>();
    ASSERT_NE(saved_game, nullptr);
    ClickOn(saved_game->button(corva::tidewell::gui::ConfirmSavedGameScreen::button_ok));
    ASSERT_TRUE(RunUntil([this] { return top<corva::tidewell::gui::CampaignScreen>() != nullptr; }, 5000, true));
    Settle();
  }

  // The day's task card, once it comes, answered: the level starts.
  void PlayFromTheTaskCard() {
    ASSERT_TRUE(RunUntil([this] { return top<corva::tidewell::gui::LevelTaskScreen>() != nullptr; }, 30000, true));
    Settle();
    ClickOn(top<corva::tidewell::gui::LevelTaskScreen>()->ok_button());
    ASSERT_TRUE(RunUntil(
        [this] {
          const auto* level = top<corva::tidewell::gui::GameScreen>();
          return level != nullptr && level->is_level_started();
        },
        5000, true));
  }
};

}  // namespace screens_test
