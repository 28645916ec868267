// The game screen and the flow around a level, with a stand-in desktop that
// records what the screen asks of it: the wait for the background loads,
// the level task card, pausing, the break menu and its questions, the level's
// end (complete, failed, skipped) with what it stores, the campaign's end,
// and the errors that end a level without ending the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BeachState.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MoneyMission.hpp"
#include "screens/main_menu_content.hpp"
#include "screens/own_screen_fixture.hpp"
#include "screens/solid_pictures.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

const std::string first_beach = "driftwood-cove";
const std::string last_beach = "lantern-bay";

// What the game screen asked of its desktops, in order, over every desktop made.
struct DesktopLog {
  std::vector<std::string> events;
  int updates = 0;
  // The next start raises, as a level whose data is at fault does.
  bool start_fails = false;

  int count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event;
    return n;
  }
};

// A money mission, so that the cards show its view, completed at the test's word.
class TestMission : public logic::MoneyMission {
 public:
  TestMission() : MoneyMission(100) {}
  void complete() override { done_ = true; }
  bool is_completed() const override { return done_; }
  void on_update(float) override {}

 private:
  bool done_ = false;
};

// A desktop without a scene: its level opens the profile's transaction when
// it starts, as the resort desktop's does.
class StandInDesktop : public gui::GameDesktopCommon {
 public:
  StandInDesktop(corva::kite::Control& parent, const std::shared_ptr<gui::SessionControllerBase>& controller,
                 DesktopLog& log)
      : GameDesktopCommon(parent, controller), log_(log) {
    log_.events.push_back("make");
  }
  ~StandInDesktop() override { log_.events.push_back("destroy"); }

  void do_update(float) override { ++log_.updates; }
  void activate() override {}
  void deactivate() override {}
  void start_search_level() override {}
  void start_level() override {
    log_.events.push_back("start");
    session_controller()->session().current_profile()->open_transaction();
    if (log_.start_fails) throw std::runtime_error("Required buildings are not available to upgrade");
  }
  void stop_level() override { log_.events.push_back("stop"); }
  void pause() override { ++pauses_; }
  void resume() override { --pauses_; }
  bool is_paused() const override { return pauses_ > 0; }
  std::shared_ptr<logic::MissionBase> mission() const override { return mission_; }

  int pauses() const { return pauses_; }
  TestMission& test_mission() const { return *mission_; }

 private:
  DesktopLog& log_;
  int pauses_ = 0;
  std::shared_ptr<TestMission> mission_ = std::make_shared<TestMission>();
};

// The background loads, as the test lets them finish.
class TestStateController : public core::SessionStateControllerBase {
 public:
  void activate() override {}
  void deactivate() override { ++deactivations; }
  void update(float) override {}
  void on_level_changed() override {}
  void on_profile_changed() override {}
  void on_game_started() override {}
  bool is_ready() override { return ready; }
  void preload_level_finish_story() override { ++finish_story_loads; }

  bool ready = true;
  int deactivations = 0;
  int finish_story_loads = 0;
};

class StandInScreen : public gui::BasicScreen {
 public:
  using BasicScreen::BasicScreen;
};

// 400 x 300 cards at the place of the menu's cards.
std::string card(const std::string& name, const std::string& inside) {
  return "<" + name + " position=\"" + std::to_string(card_left) + "; " + std::to_string(card_top) +
         "\" dimensions=\"400; 300\">" + inside + "</" + name + ">";
}

std::string button(const std::string& name, int x, int y) {
  return "<" + name + " position=\"" + std::to_string(x) + "; " + std::to_string(y) + "\" dimensions=\"120; 30\"/>";
}

Content level_content() {
  Content content = main_menu_content();
  const std::string common = "<Resources id=\"Common\">";
  content.resources.replace(content.resources.find(common), common.size(),
                            common + font_resource("root/text-buttons/replay/font"));
  content.language_properties +=
      "<game position=\"0; 0\" dimensions=\"1024; 768\"/>"
      "<game-pause position=\"0; 0\" dimensions=\"1024; 768\"><text position=\"300; 300\" dimensions=\"400; 40\"/>"
      "</game-pause>" +
      card("game-break", button("continue", 20, 20) + button("options", 20, 70) + button("exit", 20, 120) +
                             button("restart", 20, 170)) +
      card("level-task", "<description position=\"20; 20\" dimensions=\"360; 100\"/>" + button("ok", 140, 240)) +
      card("level-complete", button("ok", 40, 240) + button("replay", 240, 240)) +
      card("level-failed", "<description position=\"20; 20\" dimensions=\"360; 100\"/>" + button("ok", 40, 240) +
                               button("replay", 240, 240)) +
      card("notice-box", "<text position=\"20; 40\" dimensions=\"360; 120\"/><buttons><button-numbers-1>" +
                             button("ok", 140, 240) + button("cancel", 140, 240) + button("custom", 140, 240) +
                             "</button-numbers-1></buttons>");
  content.texts +=
      "<level-error><text>The day could not begin.</text><ok label=\"Back\"/></level-error>"
      "<confirm-restart-level><text>Again?</text><ok label=\"Yes\"/><cancel label=\"No\"/></confirm-restart-level>"
      "<game-break-confirmation><text>Leave?</text><ok label=\"Yes\"/><cancel label=\"No\"/>"
      "</game-break-confirmation>"
      "<confirm-skip-level><text>Skip?</text><ok label=\"Yes\"/><cancel label=\"No\"/></confirm-skip-level>"
      "<save-failed><text>Not saved in %file%.</text><ok label=\"OK\"/></save-failed>";
  return content;
}

class GameScreenTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    Write(level_content());
    for (const char* picture : {"data/test/box.png", "data/test/thumb.png", "data/test/track.png"})
      WriteSolidPng(world.file(picture), 20, 20, 0x3080C0);
    Launch();
  }
  // The application goes first: its screens still tell the log of this test.
  void TearDown() override {
    Close();
    gui::GameScreen::set_desktop_factory(core::level_normal, nullptr);
  }

  // The world of a level: a logged-in player "Marina" on a fresh campaign,
  // the stand-in desktop and the test's background loads.
  void Launch() {
    std::filesystem::remove_all(corva::kite::product_path("saves"));
    Start();
    // The cards come over a level, when the common fonts have long been loaded.
    corva::kite::skin()->load_resources("Common");
    game_controller = screens().session_controller();
    controller = std::make_shared<QuietSessionController>(*game_controller);
    screens().set_session_controller(controller);
    AddProfiles({"Marina"});
    session().set_current_profile(profiles().find("Marina"));
    session().set_state_controller(loads);
    gui::GameScreen::set_desktop_factory(
        core::level_normal,
        [this](corva::kite::Control& parent, const std::shared_ptr<gui::SessionControllerBase>& owner) {
          auto made = std::make_shared<StandInDesktop>(parent, owner, log);
          desktop = made.get();
          return made;
        });
  }
  void Close() {
    frame.reset();
    app.reset();
  }
  // Replaces an attribute of the first level's file.
  void EditFirstLevel(const std::string& attribute, const std::string& value) {
    const std::filesystem::path file = world.file("data/levels-xml/" + first_beach + "/level-01.xml");
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string xml = text.str();
    const std::string start = " " + attribute + "=\"";
    const auto at = xml.find(start);
    xml.replace(at, xml.find('"', at + start.size()) - at + 1, start + value + "\"");
    std::ofstream(file) << xml;
  }

  // The screens the level was started from, then the level itself.
  void OpenLevel() {
    controller->change_screen(std::make_shared<StandInScreen>(screens(), "root/main"));
    controller->change_screen(std::make_shared<StandInScreen>(screens(), "root/campaign"));
    auto screen = gui::create_game_screen(screens());
    game = screen.get();
    controller->change_screen(std::move(screen));
    Settle();
  }
  // Frames drawn as the main loop draws them: queued stack changes run, fade-ins end.
  void Settle(int frames = 40) {
    for (int i = 0; i < frames; ++i) {
      Tick();
      DrawFrame();
    }
  }
  // Makes the level of the beach with that index the one to play: those
  // before it passed, it open.
  void PlayLevel(const std::string& beach, unsigned index) {
    for (unsigned i = 0; i < session().levels_size(beach); ++i)
      campaign().set_level_state(beach, session().level(beach, i).level_id(),
                                 i < index ? core::level_state_passed
                                           : (i == index ? core::level_state_open : core::level_state_locked));
    if (beach != first_beach) {
      campaign().set_beach_state(first_beach, core::beach_state_complete);
      campaign().set_beach_state(beach, core::beach_state_open);
    }
    session().set_current_beach(beach);
    ASSERT_EQ(session().current_level_id(), session().level(beach, index).level_id());
  }
  void Answer(int virtual_key) {
    ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr);
    Key(virtual_key);
    Settle();
  }
  void ChooseOnBreakMenu(gui::GameBreakScreen::ButtonId id) {
    desktop->break_handler()();
    Settle();
    ASSERT_NE(top<gui::GameBreakScreen>(), nullptr);
    ClickOn(top<gui::GameBreakScreen>()->button(id));
    Settle();
  }
  // The current level's gold time, as its content gives it.
  float GoldTime() const { return session().current_level()->common_settings().gold_time(); }
  // The level's time runs out now, as the mission counts it.
  void FinishAt(float seconds) {
    desktop->test_mission().update(seconds);
    desktop->test_mission().complete();
    desktop->level_complete_handler()();
  }

  core::CampaignPlayer& campaign() const { return *session().current_profile()->find_property<core::CampaignPlayer>(); }
  // Marina's campaign as the profiles file holds it.
  std::shared_ptr<core::CampaignPlayer> saved_campaign() const {
    core::Profiles saved(profiles().path());
    const auto marina = saved.find("Marina");
    return marina ? marina->find_property<core::CampaignPlayer>() : nullptr;
  }
  bool is_gold(const core::CampaignPlayer& player, const std::string& level) const {
    const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(player.level_result(first_beach, level));
    return result && result->value() == core::level_result_gold_time;
  }
  template <class Screen>
  int stacked() const {
    int n = 0;
    for (auto* screen : screens().stack()) n += dynamic_cast<Screen*>(screen) != nullptr;
    return n;
  }
  const std::string& top_path() const {
    return dynamic_cast<corva::kite::BasicScreen&>(*screens().top_screen()).skin_path();
  }

  std::shared_ptr<TestStateController> loads = std::make_shared<TestStateController>();
  DesktopLog log;
  StandInDesktop* desktop = nullptr;
  gui::GameScreen* game = nullptr;
};

TEST_F(GameScreenTest, TheLevelWaitsForTheLoadsBehindOneLoadingScreenAndStartsTheFrameAfterItGoes) {
  loads->ready = false;
  OpenLevel();
  EXPECT_EQ(stacked<gui::ScreenChangeLoadingScreen>(), 1);
  EXPECT_EQ(log.count("start"), 0);
  EXPECT_EQ(log.updates, 0);

  loads->ready = true;
  Tick();
  EXPECT_EQ(log.count("start"), 0) << "the frame that takes the loading screen away does nothing else";
  Tick();
  EXPECT_EQ(stacked<gui::ScreenChangeLoadingScreen>(), 0);
  EXPECT_EQ(log.count("start"), 1);
  Tick();
  EXPECT_EQ(log.updates, 1);
}

TEST_F(GameScreenTest, OnlyTheCampaignsFirstLevelStartsWithoutTheTaskCard) {
  OpenLevel();
  EXPECT_TRUE(desktop->is_visible());
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(log.count("start"), 1);

  screens().pop_screen();
  Settle();
  PlayLevel(first_beach, 1);
  loads->ready = false;
  OpenLevel();
  EXPECT_FALSE(desktop->is_visible()) << "black until the task card is on screen";
  loads->ready = true;
  for (int frame = 0; frame < 10 && top<gui::LevelTaskScreen>() == nullptr; ++frame) Tick();
  ASSERT_NE(top<gui::LevelTaskScreen>(), nullptr);
  EXPECT_FALSE(desktop->is_visible());
  DrawFrame();
  EXPECT_TRUE(desktop->is_visible());
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(desktop->pauses(), 0) << "the card paused the level only while it was up";
}

TEST_F(GameScreenTest, ALevelNeverGivenTheFocusIsNotPausedButLosingTheFocusPausesIt) {
  OpenLevel();
  ASSERT_TRUE(screens().is_focus_lost()) << "no focus message has arrived";
  EXPECT_EQ(stacked<gui::GamePauseScreen>(), 0);
  EXPECT_FALSE(desktop->is_paused());

  app->GotFocus();
  Settle();
  app->LostFocus();
  Settle();
  ASSERT_NE(top<gui::GamePauseScreen>(), nullptr);
  EXPECT_TRUE(desktop->is_paused());
  app->GotFocus();
  Settle();
  EXPECT_NE(top<gui::GamePauseScreen>(), nullptr) << "the notice waits for the player";
  Key(platform::VK_SPACE);
  Settle();
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(desktop->pauses(), 0);

  // Under a card the level is paused already: no notice on top of it.
  desktop->break_handler()();
  Settle();
  app->LostFocus();
  Settle();
  EXPECT_EQ(stacked<gui::GamePauseScreen>(), 0);
}

// The option read as the program starts.
class GameScreenWithoutFocusPauseTest : public GameScreenTest {
 protected:
  void SetUp() override {
    Content content = level_content();
    const std::string debug = "<debug threads_enabled=\"false\"/>";
    content.config.replace(content.config.find(debug), debug.size(),
                           "<debug threads_enabled=\"false\" pause_on_lost_focus=\"false\"/>");
    Write(content);
    Launch();
  }
};

TEST_F(GameScreenWithoutFocusPauseTest, LosingTheFocusDoesNotPause) {
  ASSERT_FALSE(corva::kite::config_keys::debug_pause_on_lost_focus.value());
  OpenLevel();
  app->GotFocus();
  Settle();
  app->LostFocus();
  Settle();
  EXPECT_EQ(stacked<gui::GamePauseScreen>(), 0);
  EXPECT_FALSE(desktop->is_paused());
}

TEST_F(GameScreenTest, TheBreakMenuComesOnceAndEachChoiceGoesBackToTheLevelOrAsksFirst) {
  OpenLevel();
  desktop->break_handler()();
  Settle();
  desktop->break_handler()();
  Settle();
  EXPECT_EQ(stacked<gui::GameBreakScreen>(), 1) << "a second request while the menu is up is ignored";
  ClickOn(top<gui::GameBreakScreen>()->button(gui::GameBreakScreen::button_continue));
  Settle();
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(desktop->pauses(), 0);

  ChooseOnBreakMenu(gui::GameBreakScreen::button_options);
  ASSERT_NE(top<gui::OptionsScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(desktop->pauses(), 0);

  for (auto id : {gui::GameBreakScreen::button_restart, gui::GameBreakScreen::button_exit}) {
    SCOPED_TRACE(id);
    ChooseOnBreakMenu(id);
    Answer(platform::VK_ESCAPE);
    EXPECT_EQ(screens().top_screen(), game) << "No goes back to the level";
    EXPECT_EQ(desktop->pauses(), 0);
  }
  EXPECT_EQ(log.count("make"), 1);
}

// A restart and an exit stop the level before its desktop goes, and drop
// whatever the level changed.
TEST_F(GameScreenTest, RestartAndExitStopTheLevelAndRollItBack) {
  const int money = campaign().money();
  OpenLevel();
  campaign().add_money(40);
  ChooseOnBreakMenu(gui::GameBreakScreen::button_restart);
  Answer(platform::VK_RETURN);
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy", "make", "start"}));
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(desktop->pauses(), 0);

  campaign().add_money(40);
  ChooseOnBreakMenu(gui::GameBreakScreen::button_exit);
  Answer(platform::VK_RETURN);
  EXPECT_EQ(log.events.back(), "destroy");
  EXPECT_EQ(log.events[log.events.size() - 2], "stop");
  EXPECT_EQ(top_path(), "root/campaign");
  EXPECT_FALSE(session().current_profile()->is_transaction_opened());
  EXPECT_EQ(campaign().money(), money);
}

// The desktop asks from within its own frame: it is not destroyed under it.
TEST_F(GameScreenTest, ARestartAskedByTheDesktopReplacesItAtTheNextFrame) {
  OpenLevel();
  desktop->restart_handler()();
  EXPECT_EQ(log.count("destroy"), 0);
  Tick();
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy", "make"}));
  Tick();
  EXPECT_EQ(log.count("start"), 2) << "the new level starts afresh at the frame after";
}

TEST_F(GameScreenTest, ACompleteLevelIsPaidAndStoredInOneSaveBeforeItsCard) {
  const int money = campaign().money();
  const std::string level = session().current_level_id();
  OpenLevel();
  campaign().add_money(40);
  FinishAt(GoldTime());  // exactly the gold time
  desktop->level_complete_handler()();  // a second report pays nothing more

  // The card is not up yet, and the profiles file already holds everything.
  const auto saved = saved_campaign();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->level_state(first_beach, level), core::level_state_passed);
  EXPECT_TRUE(is_gold(*saved, level));
  // 40 earned, 150 for finishing, 100 gold money (no time left of the gold time).
  EXPECT_EQ(saved->money(), money + 40 + 150 + 100);
  // 20 for a first pass, 50 for a first gold.
  EXPECT_EQ(saved->decor_experience(first_beach), 20 + 50);
  EXPECT_EQ(saved->campaign_progress_index(first_beach), 1);

  const gui::LevelStatistics& figures = game->statistics();
  EXPECT_TRUE(figures.is_gold_time());
  EXPECT_EQ(figures.money_earned(), 40 + 150);
  EXPECT_EQ(figures.bonus_money, 100);
  EXPECT_EQ(figures.expert_experience, 50);
  EXPECT_EQ(loads->finish_story_loads, 1);

  Settle();
  ASSERT_NE(top<gui::LevelCompleteScreen>(), nullptr);
  ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
  Settle();
  EXPECT_EQ(top_path(), "root/campaign");
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy"}));
  EXPECT_EQ(campaign().money(), money + 290) << "the card pays nothing";

  // The same level within the gold time again: bonus money, no more experience.
  ASSERT_EQ(session().current_level_id(), level);
  OpenLevel();
  FinishAt(GoldTime() / 2);
  EXPECT_EQ(game->statistics().bonus_money, 150);
  EXPECT_EQ(game->statistics().expert_experience, 0);
  EXPECT_EQ(saved_campaign()->decor_experience(first_beach), 70);
}

// A won level whose save fails: the player is told over its card, and the
// mark that its end is not in the file stays for the next start until a
// save goes through.
TEST_F(GameScreenTest, AWonLevelThatCannotBeSavedIsToldOnItsCard) {
  const std::string file = profiles().path();
  const std::string playing = file + ".playing", unsaved = file + ".unsaved";
  OpenLevel();
  EXPECT_TRUE(std::filesystem::exists(playing));
  EXPECT_TRUE(std::filesystem::exists(unsaved));
  // A folder where the file is: the save cannot put the file in its place.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file + "/in-the-way");
  FinishAt(150);
  Settle();
  ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr) << "the notice over the card";
  EXPECT_EQ(top_path(), "root/notice-box");
  EXPECT_EQ(top<gui::MessageBoxScreen>()->text().rfind(L"Not saved in ", 0), 0u);
  EXPECT_EQ(stacked<gui::LevelCompleteScreen>(), 1);
  EXPECT_FALSE(std::filesystem::exists(playing));
  EXPECT_TRUE(std::filesystem::exists(unsaved));
  Answer(platform::VK_RETURN);
  ASSERT_NE(top<gui::LevelCompleteScreen>(), nullptr);

  std::filesystem::remove_all(file);
  ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
  Settle();
  EXPECT_TRUE(std::filesystem::exists(unsaved)) << "nothing saved yet";
  ASSERT_TRUE(profiles().save());
  EXPECT_FALSE(std::filesystem::exists(unsaved));
  EXPECT_EQ(saved_campaign()->level_state(first_beach, session().level(first_beach, 0).level_id()),
            core::level_state_passed);
}

TEST_F(GameScreenTest, ALevelWithoutAGoldTimeEndsWithoutGoldOrAnyBonus) {
  Close();
  EditFirstLevel("gold_time", "0");
  Launch();
  const int money = campaign().money();
  OpenLevel();
  FinishAt(0);  // no time within no time: nothing to divide
  const gui::LevelStatistics& figures = game->statistics();
  EXPECT_FALSE(figures.is_gold_time());
  EXPECT_EQ(figures.bonus_money, 0);
  EXPECT_EQ(figures.expert_experience, 0);
  EXPECT_EQ(saved_campaign()->money(), money + 150);
  EXPECT_FALSE(is_gold(*saved_campaign(), "level-01"));
}

TEST_F(GameScreenTest, AFailedLevelKeepsItsEarningsAndGoesBackOrPlaysAgain) {
  const int money = campaign().money();
  OpenLevel();
  campaign().add_money(40);
  desktop->level_failed_handler()();
  Settle();
  ASSERT_NE(top<gui::LevelFailedScreen>(), nullptr);
  EXPECT_FALSE(session().current_profile()->is_transaction_opened());
  EXPECT_EQ(campaign().money(), money + 40);
  EXPECT_EQ(loads->finish_story_loads, 1);
  ClickOn(top<gui::LevelFailedScreen>()->replay_button());
  Settle();
  EXPECT_EQ(screens().top_screen(), game);
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy", "make", "start"}));

  desktop->level_failed_handler()();
  Settle();
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(top_path(), "root/campaign");
  EXPECT_EQ(log.events.back(), "destroy");
  EXPECT_EQ(log.count("stop"), 2);
}

TEST_F(GameScreenTest, ASkippedLevelIsPassedWithoutGoldMoneyOrExperience) {
  const int money = campaign().money();
  const std::string level = session().current_level_id();
  OpenLevel();
  campaign().add_money(40);
  desktop->skip_handler()();
  Settle();
  Answer(platform::VK_RETURN);
  ASSERT_NE(top<gui::LevelCompleteScreen>(), nullptr);
  const auto saved = saved_campaign();
  EXPECT_EQ(saved->level_state(first_beach, level), core::level_state_passed);
  EXPECT_FALSE(is_gold(*saved, level));
  EXPECT_EQ(saved->money(), money);
  EXPECT_EQ(saved->decor_experience(first_beach), 0);
  EXPECT_EQ(saved->campaign_progress_index(first_beach), 1);
  EXPECT_TRUE(desktop->test_mission().is_stopped());
  EXPECT_EQ(game->statistics().money_earned(), 0);
}

TEST_F(GameScreenTest, TheLastLevelOfTheLastBeachStartsTheCampaignOver) {
  PlayLevel(last_beach, session().levels_size(last_beach) - 1);
  const std::string last_level = session().current_level_id();
  OpenLevel();
  ASSERT_NE(top<gui::LevelTaskScreen>(), nullptr);
  Key(platform::VK_ESCAPE);
  Settle();
  FinishAt(10);
  EXPECT_EQ(saved_campaign()->beach_state(last_beach), core::beach_state_complete);
  Settle();
  ClickOn(top<gui::LevelCompleteScreen>()->ok_button());
  Settle();
  EXPECT_EQ(top_path(), "root/main");
  EXPECT_EQ(loads->deactivations, 1);
  EXPECT_EQ(session().current_beach_id(), first_beach);
  EXPECT_NE(campaign().level_state(last_beach, last_level), core::level_state_passed);
  EXPECT_NE(campaign().beach_state(last_beach), core::beach_state_complete);
}

// A level that cannot be made or started ends there: the player is told and
// is back where the level was started from, with nothing of it kept.
TEST_F(GameScreenTest, ALevelThatCannotBeMadeOrStartedSendsThePlayerBack) {
  const int money = campaign().money();
  for (const char* at : {"made", "started"}) {
    SCOPED_TRACE(at);
    if (std::string(at) == "made") {
      PlayLevel(first_beach, 2);  // a search level: no desktop for it yet
      ASSERT_EQ(session().level_descriptor(first_beach, session().current_level_id()).kind(), core::level_search);
    } else {
      PlayLevel(first_beach, 0);
      log.start_fails = true;
    }
    OpenLevel();
    ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr);
    EXPECT_EQ(stacked<gui::GameScreen>(), 0);
    Key(platform::VK_RETURN);
    Settle();
    EXPECT_EQ(top_path(), "root/campaign");
    EXPECT_FALSE(session().current_profile()->is_transaction_opened());
    EXPECT_EQ(campaign().money(), money);
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy"}));
}

// Closing the program in the middle of a level stops it first and saves the
// profile as it was before the level.
TEST_F(GameScreenTest, ClosingTheProgramMidLevelSavesTheProfileFromBeforeTheLevel) {
  const int money = campaign().money();
  profiles().save();
  OpenLevel();
  campaign().add_money(40);
  const std::string file = profiles().path();
  Close();
  EXPECT_EQ(log.events, (std::vector<std::string>{"make", "start", "stop", "destroy"}));
  core::Profiles saved(file);
  ASSERT_TRUE(saved.contains("Marina"));
  EXPECT_EQ(saved.find("Marina")->find_property<core::CampaignPlayer>()->money(), money);
}

}  // namespace
}  // namespace screens_test
