// The campaign as a player meets it on the packed game, from the main menu:
// the first level and back to the map with the next level open and the
// profile saved; the whole first beach played through from a fresh profile;
// and the continue-or-new question of a profile that has passed the first
// level, with the real campaign map behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkSettings.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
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
#include "logic/Game.hpp"
#include "platform/window_messages.hpp"
#include "screens/night_finds_script.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using State = gui::CampaignMarkerState;

const std::string cove = "driftwood-cove";

class CampaignLoopTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    // The tuning key Z ends a level at once.
    Configure("debug", "threads_enabled=\"false\" tunning_mode_enabled=\"true\"");
    ConfigureUser("screen", "acceleration_3d=\"false\" full_screen=\"false\"");
  }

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
  ClickAt(packed_play_x, packed_play_y);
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
// automatic player in its four resort levels, clicks on the finds in its
// night search level and clicks on the real screens between them: the
// results, the perks (a step of waiting time bought once the experience
// allows), the campaign map, the upgrades (the snack hut that the fourth
// level needs bought by its button; the deck chairs of the fifth bought by
// the start, as it buys what the next level needs) and the level task
// cards. The profiles file is read after each level.
class CampaignPlaythroughTest : public CampaignLoopTest {
 protected:
  void SetUp() override {
    CampaignLoopTest::SetUp();
    Configure("game", "user_emulator_enabled=\"true\"");
  }

  // Plays the started level to its end and leaves its results; true when
  // it was complete.
  bool PlayLevelToItsEnd() {
    EXPECT_TRUE(RunUntil([this] { return LevelEnded(); }, 1200000)) << "the level ends";
    return LeaveTheResults();
  }
  bool LevelEnded() const {
    return top<gui::LevelCompleteScreen>() != nullptr || top<gui::LevelFailedScreen>() != nullptr;
  }
  bool LeaveTheResults() {
    Settle();
    const bool complete = top<gui::LevelCompleteScreen>() != nullptr;
    if (complete)
      ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
    else if (top<gui::LevelFailedScreen>() != nullptr)
      ClickOn(top<gui::LevelFailedScreen>()->ok_button());
    return complete;
  }

  // The night level by clicks on its finds, then its results left.
  bool FindEverythingByClicks() {
    auto* night = dynamic_cast<gui::GameDesktopSearching*>(top<gui::GameScreen>()->desktop());
    EXPECT_NE(night, nullptr);
    if (night == nullptr) return false;
    NightFindsScript script([this](int x, int y) { Click(x, y); }, [this] { Tick(); });
    for (const char* id : night_finds)
      EXPECT_TRUE(script.Find(*night->items(), *night->game().seller(), id)) << id << "\n" << script.trace.str();
    EXPECT_TRUE(RunUntil([this] { return LevelEnded(); }, 30000));
    return LeaveTheResults();
  }

  // The perks the level's experience opens, with a step of waiting time
  // bought when asked; then back on the campaign map.
  void BackToTheMap(bool buy_a_perk_step) {
    ASSERT_TRUE(RunUntil([this] { return top<gui::PerksScreen>() != nullptr; }, 5000, true))
        << "the level's experience opens the perks";
    Settle();
    auto& perks = *top<gui::PerksScreen>();
    if (buy_a_perk_step) {
      for (const auto& view : perks.perk_views())
        if (view->perk_settings().kind() == core::perk_waiting_time)
          ClickOn(dynamic_cast<gui::PerkSliderView&>(*view).plus_button());
    }
    ClickOn(perks.ok_button());
    ASSERT_TRUE(RunUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000, true));
    Settle();
  }

  // From the map through the upgrades (the offer bought by its button when
  // one is named) and the level's task card into the next level.
  void StartTheNextLevel(const std::string& building = "") {
    ClickOn(*top<gui::CampaignScreen>()->play_button());
    ASSERT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 5000, true));
    Settle();
    auto& upgrades = top<gui::UpgradesScreen>()->impl();
    if (!building.empty()) {
      // A purchase lays the buttons out again: the walk ends at the click.
      for (const auto& [slot, button] : upgrades.building_buttons)
        if (button->upgrade_id() == building) {
          ClickOn(*button);
          break;
        }
      Settle();
      EXPECT_TRUE(campaign().is_building_upgrade_exists(cove, building)) << "bought by its button";
    }
    ClickOn(upgrades.start_button);
    ASSERT_TRUE(RunUntil([this] { return top<gui::LevelTaskScreen>() != nullptr; }, 30000, true));
    Settle();
    ClickOn(top<gui::LevelTaskScreen>()->ok_button());
    ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 5000, true));
  }

  // The saved campaign after the level of this index was won: it and those
  // before it passed, the next open, the money as the game holds it.
  std::shared_ptr<core::CampaignPlayer> ExpectSavedAfterWinning(unsigned index) {
    auto saved = SavedCampaign();
    EXPECT_NE(saved, nullptr);
    if (!saved) return saved;
    for (unsigned i = 0; i <= index; ++i)
      EXPECT_EQ(saved->level_state(cove, level(i)), core::level_state_passed) << "level " << i + 1;
    EXPECT_NE(saved->level_result(cove, level(index)), nullptr);
    EXPECT_EQ(saved->campaign_progress_index(cove), static_cast<int>(index) + 1);
    EXPECT_EQ(saved->money(), campaign().money());
    EXPECT_EQ(saved->decor_experience(cove), campaign().decor_experience(cove));
    return saved;
  }
};

TEST_F(CampaignPlaythroughTest, TheFirstBeachFromAFreshProfile) {
  StartAsNewPlayer();
  ClickAt(packed_play_x, packed_play_y);
  ASSERT_TRUE(RunUntil([this] { return LevelStarted(); }, 30000, true));
  ASSERT_TRUE(PlayLevelToItsEnd()) << "the first level is won by the automatic player";
  auto saved = ExpectSavedAfterWinning(0);
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(saved->decor_experience(cove), 0);
  const int money_after_first = saved->money();
  BackToTheMap(false);

  StartTheNextLevel();
  ASSERT_TRUE(PlayLevelToItsEnd()) << "the second level";
  saved = ExpectSavedAfterWinning(1);
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(saved->money(), money_after_first) << "the level's earnings are saved";
  const int experience = campaign().decor_experience(cove);
  BackToTheMap(true);
  EXPECT_FLOAT_EQ(campaign().perk_value(cove, core::perk_waiting_time), 0.25F) << "a step bought";
  EXPECT_LT(campaign().decor_experience(cove), experience) << "paid with experience";

  StartTheNextLevel();
  ASSERT_TRUE(FindEverythingByClicks()) << "the night search level";
  saved = ExpectSavedAfterWinning(2);
  ASSERT_NE(saved, nullptr);
  EXPECT_FLOAT_EQ(saved->perk_value(cove, core::perk_waiting_time), 0.25F) << "the perk is saved";
  const int money_before_the_hut = saved->money();
  BackToTheMap(false);

  StartTheNextLevel("snack-hut");
  EXPECT_TRUE(campaign().is_building_upgrade_exists(cove, "snack-hut"));
  EXPECT_EQ(campaign().money(), money_before_the_hut - 800) << "the snack hut's price";
  ASSERT_TRUE(PlayLevelToItsEnd()) << "the fourth level, its ice creams from the snack hut";
  saved = ExpectSavedAfterWinning(3);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->is_building_upgrade_exists(cove, "snack-hut")) << "the bought upgrade is saved";
  BackToTheMap(false);

  StartTheNextLevel();
  EXPECT_TRUE(campaign().is_building_upgrade_exists(cove, "deck-chair")) << "bought by the start";
  ASSERT_TRUE(PlayLevelToItsEnd()) << "the fifth level";
  saved = ExpectSavedAfterWinning(4);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->is_building_upgrade_exists(cove, "deck-chair"));
  EXPECT_TRUE(saved->is_building_upgrade_exists(cove, "snack-hut"));
  EXPECT_FLOAT_EQ(saved->perk_value(cove, core::perk_waiting_time), 0.25F);
}

// The main menu's question before a profile that passed the first level.
class CampaignMenuTest : public CampaignLoopTest {};

TEST_F(CampaignMenuTest, APassedProfileGoesOnToTheMapOrStartsAFreshCampaign) {
  StartAsNewPlayer();
  campaign().set_story_shown();
  campaign().set_level_state(cove, level(0), core::level_state_passed);
  campaign().set_level_result(cove, level(0), std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
  ClickAt(packed_play_x, packed_play_y);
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

  ClickAt(packed_play_x, packed_play_y);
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
