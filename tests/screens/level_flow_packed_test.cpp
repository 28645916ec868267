// A level played on the packed content from the main menu, as a player
// would: a fresh player, play, the first level, its end by the tuning key,
// and what the profiles file holds after the level's end or after the
// program was closed in the middle of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

const std::string beach = "driftwood-cove";
const std::string first_level_name = "level-01";

class LevelFlowPackedTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    Configure("debug", "threads_enabled=\"false\" tunning_mode_enabled=\"true\"");
    // The software display: the 3-D path is slower and not what is tested here.
    ConfigureUser("screen", "acceleration_3d=\"false\" full_screen=\"false\"");
  }

  // From the first start to the main menu of a new player "Marina".
  void StartNewPlayer() {
    StartAsNewPlayer();
    money_before = campaign().money();
  }
  // Then to the first level, started.
  void PlayFirstLevel() {
    StartNewPlayer();
    ClickAt(packed_play_x, packed_play_y);
    ASSERT_TRUE(RunUntil([this] { return game() != nullptr && game()->is_level_started(); }, 30000, true))
        << "the first level starts";
    RunFor(1000, true);
    ASSERT_EQ(top<gui::GameScreen>(), game()) << "nothing stands between the player and the first level";
  }

  gui::GameScreen* game() const {
    for (auto* screen : screens().stack())
      if (auto* level = dynamic_cast<gui::GameScreen*>(screen)) return level;
    return nullptr;
  }
  core::Session& session() const { return screens().session_controller()->session(); }
  core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }
  // Marina's campaign as the profiles file holds it now.
  std::shared_ptr<core::CampaignPlayer> saved_campaign() const {
    core::Profiles saved(profiles_file);
    const auto marina = saved.find("Marina");
    return marina ? marina->find_property<core::CampaignPlayer>() : nullptr;
  }

  int money_before = 0;
  const std::string profiles_file = corva::kite::product_path("saves/profiles.dat");
};

TEST_F(LevelFlowPackedTest, TheFirstLevelEndedByTheTuningKeyIsStoredWithItsRewardBeforeTheCard) {
  PlayFirstLevel();
  Press('Z');
  ASSERT_TRUE(RunUntil([this] { return top<gui::LevelCompleteScreen>() != nullptr; }, 10000, true))
      << "the mission-over animation plays, then the complete card comes";

  const auto saved = saved_campaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(beach, first_level_name), core::level_state_passed);
  const auto result =
      std::dynamic_pointer_cast<core::CampaignLevelResult>(saved->level_result(beach, first_level_name));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value(), core::level_result_gold_time) << "ended within the gold time";
  const auto& figures = game()->statistics();
  EXPECT_EQ(saved->money(), money_before + figures.money_earned() + figures.bonus_money);
  EXPECT_GT(figures.bonus_money, 0);
  EXPECT_EQ(saved->decor_experience(beach), figures.experience_earned() + figures.expert_experience);
  EXPECT_GT(figures.expert_experience, 0);
  EXPECT_EQ(saved->money(), campaign().money()) << "the card itself pays nothing";
}

TEST_F(LevelFlowPackedTest, ClosingTheProgramMidLevelKeepsTheProfileFromBeforeTheLevel) {
  PlayFirstLevel();
  ASSERT_TRUE(session().current_profile()->is_transaction_opened()) << "the level plays on a working copy";
  campaign().add_money(500);
  frame.reset();
  app.reset();
  const auto saved = saved_campaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->money(), money_before);
  EXPECT_NE(saved->level_state(beach, first_level_name), core::level_state_passed);
}

// A level whose desktop cannot be made (a factory that makes none stands
// in for the search level's): the player is told and back in the menu.
TEST_F(LevelFlowPackedTest, ALevelThatCannotBeMadeShowsANoticeAndGoesBack) {
  StartNewPlayer();
  gui::GameScreen::set_desktop_factory(
      core::level_search,
      [](corva::kite::Control&, const std::shared_ptr<gui::SessionControllerBase>&) { return nullptr; });
  for (unsigned index = 0; index < 2; ++index)
    campaign().set_level_state(beach, session().level(beach, index).level_id(), core::level_state_passed);
  campaign().set_level_state(beach, session().level(beach, 2).level_id(), core::level_state_open);
  session().set_current_beach(beach);
  ASSERT_EQ(session().level(beach, 2).kind(), core::level_search);
  screens().session_controller()->change_screen(gui::create_game_screen(screens()));
  ASSERT_TRUE(RunUntil([this] { return top<gui::MessageBoxScreen>() != nullptr; }, 2000, true));
  Settle();
  const auto* ok = top<gui::MessageBoxScreen>()->button(gui::MessageBoxScreen::button_ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->is_visible());
  EXPECT_FALSE(top<gui::MessageBoxScreen>()->button(gui::MessageBoxScreen::button_cancel)->is_visible());
  ClickOn(*ok);
  Settle();
  EXPECT_NE(top<gui::MainMenuScreen>(), nullptr);
  EXPECT_EQ(game(), nullptr);
  gui::GameScreen::set_desktop_factory(core::level_search, nullptr);
}

}  // namespace
}  // namespace screens_test
