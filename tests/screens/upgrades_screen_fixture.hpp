#pragma once

// The upgrades screen over the packed game, for a fresh player, Marina, whose
// campaign the test moves along a beach before it shows the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {

class UpgradesScreenFixture : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    // The screen's fade-in ends at its first drawn frame.
    Configure("screen", "fader_speed=\"1000\"");
    StartQuietly();
    // The loading screen is left out: the fonts of the questions come from here.
    corva::kite::skin()->load_resources("Common");
    if (const auto& effect = screens().change_effect()) effect->set_enabled(false);
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Marina"));
  }

  // A new player, now the current one.
  void NewPlayer(const std::string& name) {
    const auto profile = std::make_shared<corva::tidewell::core::Profile>(name);
    profiles().add(profile);
    session().set_current_profile(profile);
    session().init_new_profile(profile);
    player = profile->find_property<corva::tidewell::core::CampaignPlayer>();
    ASSERT_NE(player, nullptr);
  }

  // The beach's first levels passed: the campaign stands after the last of them.
  void PassLevels(const std::string& beach, unsigned count) {
    session().start_beach(beach);
    for (unsigned i = 0; i < count; ++i)
      player->set_level_state(beach, session().level(beach, i).level_id(),
                              corva::tidewell::core::level_state_passed);
    session().set_current_beach(beach);
  }
  void SetMoney(int money) { player->add_money(money - player->money()); }

  void Show() {
    screen = corva::tidewell::gui::UpgradesScreen::make(screens());
    controller->change_screen(screen);
    ASSERT_TRUE(RunUntil([this] { return screens().top_screen() == screen.get(); }, 2000));
    // Three frames: the fade-in's overlay is made, drawn, and gone.
    RunFor(100, true);
  }

  corva::tidewell::gui::UpgradesScreen::Impl& impl() const { return screen->impl(); }

  std::shared_ptr<corva::tidewell::core::CampaignPlayer> player;
  std::shared_ptr<corva::tidewell::gui::UpgradesScreen> screen;
};

}  // namespace screens_test
