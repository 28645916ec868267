// The campaign as a player meets it on the packed game, from the main menu:
// the first level and back to the map with the next level open and the
// profile saved, and the continue-or-new question of a profile that has
// passed the first level, with the real campaign map behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using State = gui::CampaignMarkerState;

// The centre of the packed menu's play button (300 x 76 at 362, 300).
constexpr int play_x = 512;
constexpr int play_y = 338;
const std::string cove = "driftwood-cove";

class CampaignLoopTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    // The tuning key Z ends a level at once.
    Configure("debug", "threads_enabled=\"false\" tunning_mode_enabled=\"true\"");
    ConfigureUser("screen", "acceleration_3d=\"false\" full_screen=\"false\"");
  }

  void Settle() { RunFor(400, true); }
  bool LevelStarted() const {
    const auto* level = top<gui::GameScreen>();
    return level != nullptr && level->is_level_started();
  }
  // The skin paths of the stacked screens, bottom first.
  std::vector<std::string> StackPaths() const {
    std::vector<std::string> paths;
    for (auto* screen : screens().stack()) paths.push_back(dynamic_cast<corva::kite::BasicScreen&>(*screen).skin_path());
    return paths;
  }
  static std::vector<State> States(const gui::CampaignScreen& map) {
    std::vector<State> states;
    for (const auto& marker : map.markers()->built_markers()) states.push_back(marker.state);
    return states;
  }

  core::Session& session() const { return screens().session_controller()->session(); }
  core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }
  std::string level(unsigned index) const { return session().level(cove, index).level_id(); }
  std::shared_ptr<core::CampaignPlayer> SavedCampaign() const {
    core::Profiles saved(corva::kite::product_path("saves/profiles.dat"));
    const auto marina = saved.find("Marina");
    return marina ? marina->find_property<core::CampaignPlayer>() : nullptr;
  }
};

TEST_F(CampaignLoopTest, FromTheMenuThroughTheFirstLevelBackToTheMapWithTheNextLevelOpen) {
  StartAsNewPlayer();
  ClickAt(play_x, play_y);
  ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 30000, true));
  EXPECT_EQ(StackPaths(), (std::vector<std::string>{"root/main", "root/campaign", "root/game"}))
      << "the first level lies over the campaign map";

  RunFor(1000, true);
  Press('Z');
  ASSERT_TRUE(RunUntil([this] { return top<gui::LevelCompleteScreen>() != nullptr; }, 10000, true));
  Settle();
  ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
  // The level's experience was earned away from the map: the perks open on
  // the way back.
  ASSERT_TRUE(RunUntil([this] { return top<gui::PerksScreen>() != nullptr; }, 5000, true));
  Settle();
  ClickOn(top<gui::PerksScreen>()->ok_button());
  ASSERT_TRUE(RunUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000, true));
  const auto* map = top<gui::CampaignScreen>();
  EXPECT_EQ(States(*map), (std::vector<State>{State::complete_gold, State::available, State::not_available,
                                              State::not_available, State::not_available}));
  EXPECT_EQ(session().current_level_id(), level(1));
  EXPECT_EQ(campaign().level_state(cove, level(1)), core::level_state_open);
  const auto saved = SavedCampaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(cove, level(0)), core::level_state_passed);
  EXPECT_EQ(saved->campaign_progress_index(cove), 1);
  EXPECT_EQ(saved->money(), campaign().money());

  // The second level's upgrades can be bought now: play passes through them.
  ClickOn(*map->play_button());
  EXPECT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 3000, true));
}

// The first beach as a player would play it from a fresh profile, the
// automatic player in the levels and clicks between them: the first level,
// the perks that open by themselves, the upgrades screen before the second
// level, the second level; the profiles file is read after each level. With
// the sample prices nothing can be bought yet (the first level leaves 260
// money and 20 experience; the cheapest offer costs 350, a perk step 250).
// The third level is the search level: the run stops before it.
class CampaignPlaythroughTest : public CampaignLoopTest {
 protected:
  void SetUp() override {
    CampaignLoopTest::SetUp();
    Configure("game", "user_emulator_enabled=\"true\"");
  }

  // Plays the started level to its end; true when it was complete.
  bool PlayLevelToItsEnd() {
    const auto ended = [this] {
      return top<gui::LevelCompleteScreen>() != nullptr || top<gui::LevelFailedScreen>() != nullptr;
    };
    EXPECT_TRUE(RunUntil(ended, 1200000)) << "the level ends";
    Settle();
    const bool complete = top<gui::LevelCompleteScreen>() != nullptr;
    if (complete)
      ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
    else if (top<gui::LevelFailedScreen>() != nullptr)
      ClickOn(top<gui::LevelFailedScreen>()->ok_button());
    return complete;
  }
};

TEST_F(CampaignPlaythroughTest, TheFirstBeachFromAFreshProfileUpToItsSearchLevel) {
  StartAsNewPlayer();
  ClickAt(play_x, play_y);
  ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 30000, true));
  ASSERT_TRUE(PlayLevelToItsEnd()) << "the first level is won by the automatic player";
  auto saved = SavedCampaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(cove, level(0)), core::level_state_passed);
  EXPECT_NE(saved->level_result(cove, level(0)), nullptr);
  EXPECT_EQ(saved->campaign_progress_index(cove), 1);
  EXPECT_GT(saved->decor_experience(cove), 0);

  ASSERT_TRUE(RunUntil([this] { return top<gui::PerksScreen>() != nullptr; }, 5000, true))
      << "the level's experience opens the perks";
  Settle();
  ClickOn(top<gui::PerksScreen>()->ok_button());
  ASSERT_TRUE(RunUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000, true));
  Settle();

  ClickOn(*top<gui::CampaignScreen>()->play_button());
  ASSERT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 5000, true));
  Settle();
  ClickOn(top<gui::UpgradesScreen>()->impl().start_button);
  ASSERT_TRUE(RunUntil([this] { return top<gui::LevelTaskScreen>() != nullptr; }, 30000, true));
  Settle();
  ClickOn(top<gui::LevelTaskScreen>()->ok_button());
  ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 5000, true));
  const int money_before = campaign().money();
  const bool second_won = PlayLevelToItsEnd();
  saved = SavedCampaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(cove, level(1)) == core::level_state_passed, second_won);
  EXPECT_EQ(saved->campaign_progress_index(cove), second_won ? 2 : 1);
  if (second_won) {
    EXPECT_GT(saved->money(), money_before) << "the level's earnings are saved";
  }
}

// The main menu's question before a profile that passed the first level.
class CampaignMenuTest : public CampaignLoopTest {};

TEST_F(CampaignMenuTest, APassedProfileGoesOnToTheMapOrStartsAFreshCampaign) {
  StartAsNewPlayer();
  campaign().set_story_shown();
  campaign().set_level_state(cove, level(0), core::level_state_passed);
  campaign().set_level_result(cove, level(0), std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
  ClickAt(play_x, play_y);
  Settle();
  ASSERT_NE(top<gui::ConfirmSavedGameScreen>(), nullptr);
  ClickOn(top<gui::ConfirmSavedGameScreen>()->button(gui::ConfirmSavedGameScreen::button_ok));
  ASSERT_TRUE(RunUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000, true))
      << "going on leads to the map";
  Settle();
  const auto* map = top<gui::CampaignScreen>();
  EXPECT_EQ(States(*map)[0], State::complete);
  ClickOn(*map->menu_button());
  ASSERT_TRUE(RunUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 5000, true));
  Settle();

  ClickAt(play_x, play_y);
  Settle();
  ASSERT_NE(top<gui::ConfirmSavedGameScreen>(), nullptr);
  ClickOn(top<gui::ConfirmSavedGameScreen>()->button(gui::ConfirmSavedGameScreen::button_new));
  Settle();
  ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr);
  const auto* ok = top<gui::MessageBoxScreen>()->button(gui::MessageBoxScreen::button_ok);
  ASSERT_NE(ok, nullptr);
  ClickOn(*ok);
  ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 30000, true)) << "a fresh campaign starts at its first level";
  EXPECT_EQ(StackPaths(), (std::vector<std::string>{"root/main", "root/campaign", "root/game"}));
  EXPECT_EQ(campaign().level_state(cove, level(0)), core::level_state_open);
  const auto saved = SavedCampaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(cove, level(0)), core::level_state_open) << "the fresh campaign is saved at once";
}

}  // namespace
}  // namespace screens_test
