// The main menu on the real start-up sequence: the player it logs in, where
// play, options, log-off and exit lead, and the new player's name checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "gui/screens/BasicScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/main_menu_content.hpp"

namespace {

using corva::tidewell::core::CampaignPlayer;
using corva::tidewell::core::Profile;
using corva::tidewell::core::Session;
using corva::tidewell::gui::BasicScreen;
using corva::tidewell::gui::ConfirmSavedGameScreen;
using corva::tidewell::gui::MainMenuScreen;
using corva::tidewell::gui::MessageBoxScreen;
using corva::tidewell::gui::NewPlayerScreen;
using corva::tidewell::gui::OptionsScreen;
using corva::tidewell::gui::ScreenSystem;
using corva::tidewell::gui::SelectPlayerScreen;
using namespace screens_test;

// Stands in for the campaign map and the level screen, which the level's
// part of the game provides; the level screen is known by its skin path.
class StandInScreen : public BasicScreen {
 public:
  using BasicScreen::BasicScreen;
};

class MainMenuScreenTest : public MainMenuTest {
 protected:
  ~MainMenuScreenTest() override {
    MainMenuScreen::set_campaign_screen_factory(nullptr);
    MainMenuScreen::set_game_screen_factory(nullptr);
  }

  // Each factory is kept in a member as well as handed over, because start-up replaces what the
  // menu holds and StartAtMenu then installs the members again.
  void ConnectPlayScreens() {
    campaign_stand_in = [](ScreenSystem& system) { return std::make_shared<StandInScreen>(system, "root/campaign"); };
    MainMenuScreen::set_campaign_screen_factory(campaign_stand_in);
    game_stand_in = [](ScreenSystem& system) { return std::make_shared<StandInScreen>(system, "root/game"); };
    MainMenuScreen::set_game_screen_factory(game_stand_in);
  }
  // The program connects the real campaign and level screens as it starts:
  // the stand-ins, or no screens at all, take their places again.
  void StartAtMenu(const std::string& player = "Marina", Content content = main_menu_content()) {
    MainMenuTest::StartAtMenu(player, std::move(content));
    MainMenuScreen::set_campaign_screen_factory(campaign_stand_in);
    MainMenuScreen::set_game_screen_factory(game_stand_in);
  }

  // Play, as the play button runs it, and what it leads to.
  void Play() {
    menu().on_play();
    Settle();
  }
  // Cards lie above the menu, so the front of the stack is the menu even while another screen is
  // on top. Not to be called once the stack is empty, as after a confirmed exit.
  MainMenuScreen& menu() const { return *dynamic_cast<MainMenuScreen*>(screens().stack().front()); }
  Session& session() const { return screens().session_controller()->session(); }
  // Looked up afresh on each call, so a test holds no reference across the start of a new game. It
  // needs a logged-in player, which reset_current_profile takes away.
  CampaignPlayer& campaign() const { return *session().current_profile()->find_property<CampaignPlayer>(); }
  std::string current_player() const {
    return session().has_current_profile() ? session().current_profile()->name() : std::string("(none)");
  }
  // The skin paths of the stacked screens, bottom first.
  std::vector<std::string> stack_paths() const {
    std::vector<std::string> paths;
    // The cast to a reference throws on a stacked screen of another kind, instead of leaving it
    // out of the list.
    for (auto* screen : screens().stack())
      paths.push_back(dynamic_cast<corva::kite::BasicScreen&>(*screen).skin_path());
    return paths;
  }
  // A player who has passed the first level, with the play screens connected.
  void StartWithASavedGame() {
    ConnectPlayScreens();
    StartAtMenu();
    // This writes to the logged-in player's campaign, so it has to follow the start. The story is
    // then marked as shown too, so that going on leads to the campaign map alone, without story or
    // level.
    PassFirstLevel();
    campaign().set_story_shown();
  }
  void PassFirstLevel() {
    const std::string beach = session().first_beach_id();
    campaign().set_level_state(beach, session().level(beach, 0).level_id(), corva::tidewell::core::level_state_passed);
  }

  MainMenuScreen::ScreenFactory campaign_stand_in;
  MainMenuScreen::ScreenFactory game_stand_in;
};

TEST_F(MainMenuScreenTest, TheLastLoggedInPlayerIsLoggedInAgainAndNamedOnTheLogOffButton) {
  StartAtMenu("Marina");
  EXPECT_EQ(current_player(), "Marina");
  EXPECT_EQ(screens().stack().size(), 1u) << "no card asks for a player";
  EXPECT_NE(menu().logoff_button().text_spot().text().find(L"Marina"), std::wstring::npos);
}

TEST_F(MainMenuScreenTest, AFirstRunAsksForANameThatCannotBeRefused) {
  StartAtMenu("");
  ASSERT_NE(top<NewPlayerScreen>(), nullptr);
  EXPECT_FALSE(top<NewPlayerScreen>()->cancel_button().is_visible());
  EXPECT_EQ(menu().logoff_button().text_spot().text(), L"") << "no player, no name";
  Key(platform::VK_ESCAPE);
  Key(platform::VK_RETURN);
  // Both keys have gone to the card by now. The card is looked up again below, since a pointer
  // kept from before would dangle if it had closed.
  Settle();
  ASSERT_NE(top<NewPlayerScreen>(), nullptr) << "neither Escape nor an empty name closes the card";
  EXPECT_TRUE(app->profiles()->empty()) << "no nameless profile";
  Type(L"Coral");
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_EQ(top<MainMenuScreen>(), &menu());
  EXPECT_EQ(current_player(), "Coral");
  EXPECT_TRUE(std::filesystem::exists(app->profiles()->path())) << "the new player is saved at once";
}

TEST_F(MainMenuScreenTest, TheNewPlayerHandlerRefusesAnEmptyOrTakenName) {
  StartAtMenu("Marina");
  // Without the reset Marina would still be logged in, and the check below could not tell a
  // refused name from an accepted one.
  session().reset_current_profile();
  for (const std::string name : {"", "Marina"}) {
    SCOPED_TRACE(name);
    menu().on_new_player_name(name);
    Settle();
    EXPECT_EQ(app->profiles()->size(), 1u);
    EXPECT_FALSE(session().has_current_profile()) << "nobody is logged into another player's campaign";
  }
}

TEST_F(MainMenuScreenTest, AMissingLastPlayerOpensThePlayerSelection) {
  StartAtMenu("Gone");
  frame.reset();
  app.reset();
  Start();
  // Swapped before the menu appears and picks its player: the remembered name now matches no
  // profile while another one exists, so a choice is offered and not the first-run name card.
  app->profiles()->remove_at(0);
  app->profiles()->add(std::make_shared<Profile>("Coral"));
  RunToMenu();
  EXPECT_NE(top<SelectPlayerScreen>(), nullptr);
  EXPECT_FALSE(session().has_current_profile());
}

TEST_F(MainMenuScreenTest, LogOffOpensThePlayerSelection) {
  StartAtMenu();
  Click(logoff_button_x, logoff_button_y);
  Settle();
  EXPECT_NE(top<SelectPlayerScreen>(), nullptr);
}

TEST_F(MainMenuScreenTest, OptionsOpenTheOptionsCardWhichClosesBackToTheMenu) {
  StartAtMenu();
  Click(menu_button_x, options_button_y);
  Settle();
  ASSERT_NE(top<OptionsScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(top<MainMenuScreen>(), &menu());
}

TEST_F(MainMenuScreenTest, AFreshPlayersPlayShowsTheFirstStoryAboveTheCampaignThenStartsTheLevel) {
  ConnectPlayScreens();
  StartAtMenu();
  Click(menu_button_x, play_button_y);
  // The sample levels name no story: the story ends as soon as it is shown.
  Settle();
  // The story is missing from the list because it has ended and left the stack; the campaign lies
  // beneath the level that was started.
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main", "root/campaign", "root/game"}));
  EXPECT_TRUE(campaign().is_story_shown());
  EXPECT_EQ(session().current_beach_id(), session().first_beach_id());

  // The level made the menu let its buttons go; back in the menu they work again.
  screens().pop_screen();
  screens().pop_screen();
  Settle();
  Click(menu_button_x, exit_button_y);
  Settle();
  EXPECT_NE(top<MessageBoxScreen>(), nullptr);
}

TEST_F(MainMenuScreenTest, AStartedCampaignLeadsStraightToTheCampaignMap) {
  ConnectPlayScreens();
  StartAtMenu();
  // Only the story flag differs from a fresh player. No level is passed, so neither the story nor
  // the saved-game question comes up.
  campaign().set_story_shown();
  Play();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main", "root/campaign"}));
}

TEST_F(MainMenuScreenTest, WithoutTheCampaignScreensPlayShowsTheStoryAndReturnsToTheMenu) {
  StartAtMenu();
  Play();
  EXPECT_EQ(top<MainMenuScreen>(), &menu());
  EXPECT_TRUE(campaign().is_story_shown());
  // The first play marked the story as shown, so this one heads straight for the campaign, has no
  // screen for it and stays on the menu.
  Play();
  EXPECT_EQ(top<MainMenuScreen>(), &menu());
}

TEST_F(MainMenuScreenTest, PlayWithoutAPlayerDoesNothing) {
  // With the screens connected, a stack of the menu alone can be put down to the missing player
  // and not to missing screens.
  ConnectPlayScreens();
  StartAtMenu();
  session().reset_current_profile();
  Play();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main"}));
}

TEST_F(MainMenuScreenTest, APassedFirstLevelAsksWhetherToGoOnWhereCancelChangesNothing) {
  StartWithASavedGame();
  Click(menu_button_x, play_button_y);
  Settle();
  ASSERT_NE(top<ConfirmSavedGameScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main"}));

  Play();
  // The left button goes on with the saved game. The click lands at 312 + 30 and 234 + 240, which
  // is 342, 474 on the screen.
  ClickCard(left_of_three_x, button_row_y);
  Settle();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main", "root/campaign"})) << "going on keeps the campaign";
}

TEST_F(MainMenuScreenTest, ANewGameOverAPassedLevelAsksAgainAndStartsAFreshCampaign) {
  StartWithASavedGame();
  Play();
  ClickCard(right_of_three_x, button_row_y);
  Settle();
  ASSERT_NE(top<MessageBoxScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main"})) << "No keeps the saved game";
  const std::string beach = session().first_beach_id();
  EXPECT_EQ(campaign().level_state(beach, session().level(beach, 0).level_id()),
            corva::tidewell::core::level_state_passed);

  Play();
  ClickCard(right_of_three_x, button_row_y);
  Settle();
  // Enter answers Yes. The new campaign has neither the passed level nor the shown story, so play
  // runs on to the level as for a fresh player.
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_NE(campaign().level_state(beach, session().level(beach, 0).level_id()),
            corva::tidewell::core::level_state_passed);
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main", "root/campaign", "root/game"}))
      << "the fresh campaign begins with the first story and level";
}

TEST_F(MainMenuScreenTest, ExitAsksAndThenEndsTheProgramWithTheProfilesSaved) {
  StartAtMenu("Marina");
  // Copied now, because the application that knows the path is destroyed before the file is read.
  const std::string profiles_file = app->profiles()->path();
  Click(menu_button_x, exit_button_y);
  Settle();
  ASSERT_NE(top<MessageBoxScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(top<MainMenuScreen>(), &menu()) << "Stay keeps the menu";
  Click(menu_button_x, exit_button_y);
  Settle();
  Key(platform::VK_RETURN);
  // One update in place of Settle, because the program is expected to finish in it. The stack is
  // empty afterwards, so menu() may no longer be used.
  app->UpdateAfter(20);
  EXPECT_TRUE(screens().stack_empty());
  EXPECT_TRUE(app->is_finished());
  frame.reset();
  app.reset();
  // A second Profiles object reads the file itself, so the check covers what reached the disk and
  // not what the application held in memory.
  corva::tidewell::core::Profiles saved(profiles_file);
  EXPECT_TRUE(saved.contains("Marina"));
}

TEST_F(MainMenuScreenTest, InSurveyModeExitShowsTheSurvey) {
  Content content = main_menu_content();
  content.config += "<app survey_mode=\"true\"/>";
  StartAtMenu("Marina", content);
  menu().on_exit();
  Settle();
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_TRUE(screens().survey_shown());
  EXPECT_FALSE(app->is_finished());
}

// The levels name the campaign's ending, whose file this content lacks: the
// preview leaves it out and, with nothing to show, stays on the menu.
TEST_F(MainMenuScreenTest, InStoryPreviewModePlayNeverReachesTheCampaign) {
  ConnectPlayScreens();
  Content content = main_menu_content();
  const std::string threads = "<debug threads_enabled=\"false\"/>";
  // Adds the attribute to the existing element and keeps threads off. If the sample configuration
  // no longer contains that exact text, find gives npos and replace throws, so the test cannot run
  // on without the mode.
  content.config.replace(content.config.find(threads), threads.size(),
                         "<debug threads_enabled=\"false\" story_preview_mode=\"true\"/>");
  StartAtMenu("Marina", content);
  Play();
  EXPECT_EQ(stack_paths(), (std::vector<std::string>{"root/main"})) << "no story the levels name has a file here";
  // The flag stays unset, unlike after a normal play without campaign screens, so this player's
  // first story is still to come.
  EXPECT_FALSE(campaign().is_story_shown());
}

}  // namespace
