// The cards over a level: the pause notice, the break menu, the level task,
// level complete and level failed cards. Each is shown on the real screen
// stack and driven by clicks and keys; the level behind it is played by the
// handlers the test installs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Session.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "logic/MoneyMission.hpp"
#include "screens/own_screen_fixture.hpp"
#include "support/SoundFixtures.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;

// Builds a small skin in memory, shows one card at a time on the screen stack and drives it by
// clicks, keys and ticks, comparing rows, handlers and stack with figures that follow from that
// skin. The fixture starts the application, writes the picture and sound the skin names and makes
// a profile current, and only then can a test create a card. The cards report through their
// handlers; apart from the pause notice they stay on the stack until someone else pops them. Sound
// handles are shared by the whole process and are released after each test.
const std::string cue_file = "data/sounds/cue.wav";

// The size is fixed at 120 x 30, which the centring of a lone ok button is later worked out from;
// the position is relative to the card.
std::string button(const std::string& name, int x, int y) {
  return "<" + name + " position=\"" + std::to_string(x) + "; " + std::to_string(y) +
         "\" dimensions=\"120; 30\"/>";
}


// Cards of 600 x 500 at (200, 100); the pause notice covers the screen.
Content cards_content() {
  Content content;
  content.resources =
      "<Resources id=\"Common\">" + font_resource("root/text-buttons/menu/font") + font_resource("font/test") + "</Resources>";
  // The three positioned cards share this frame; its width of 600 is what the complete card
  // centres its ok button in.
  const std::string card = " position=\"200; 100\" dimensions=\"600; 500\"";
  content.language_properties =
      "<game-pause position=\"0; 0\" dimensions=\"1024; 768\"><text position=\"300; 300\" dimensions=\"400; "
      "40\"/></game-pause>"
      "<game-break" + card + ">" + button("continue", 20, 20) + button("options", 20, 70) + button("exit", 20, 120) +
      button("restart", 20, 170) + "</game-break>"
      "<level-task" + card + "><description position=\"300; 20\" dimensions=\"280; 200\"/>" + button("ok", 240, 440) +
      "</level-task>"
      "<level-complete" + card + ">" + button("ok", 100, 440) + button("replay", 380, 440) + "</level-complete>"
      "<level-failed" + card + "><description position=\"20; 20\" dimensions=\"560; 100\"/>" + button("ok", 100, 440) +
      button("replay", 380, 440) + "</level-failed>";
  std::string rows;
  // Rows are 20 high and 24 apart, so none overlap: the first is at 20 and the eighteenth at 20 +
  // 17 * 24 = 428.
  int y = 20;
  // The medal still to win is a picture as the rows' pictures are.
  for (const char* row : {"money-description", "money-image", "money", "finish-money-description", "finish-money",
                          "experience-description", "experience-image",
                          "experience", "expert-description", "bonus-money-description", "bonus-money-image",
                          "bonus-money", "bonus-experience-description", "bonus-experience-image",
                          "bonus-experience", "gold-needed", "your-time", "medal-to-win"}) {
    const std::string name = row;
    // Picture rows need a path, and it names the file SetUp writes; the others show text in the
    // test font.
    const bool picture = name.ends_with("-image") || name == "medal-to-win";
    rows += "<" + name + " position=\"20; " + std::to_string(y) + "\" dimensions=\"200; 20\" font=\"font/test\"" +
            (picture ? " path=\"test/row.png\"" : "") + "/>";
    y += 24;
  }
  // The two arrangers put the mission slot at different points, (40, 300) and (60, 380), so a test
  // can tell whose layout a card has used. The one sound named here is the cue file.
  content.common_properties =
      "<game><sounds><gold-time-finished path=\"sounds/cue.wav\"/></sounds></game>"
      "<level-task><picture><driftwood-cove><level-01 position=\"30; 40\"/></driftwood-cove></picture>"
      "<mission-control-arranger><slot. position=\"40; 300\"/></mission-control-arranger></level-task>"
      "<level-complete>" + rows +
      "<mission-control-arranger><slot. position=\"60; 380\"/></mission-control-arranger></level-complete>";
  // The words between percent signs are filled in by the card, so a gold time of 120 seconds reads
  // "Gold within 2:00".
  content.texts =
      "<game-pause><text>Paused</text></game-pause>"
      "<level-task><driftwood-cove><level-01 label=\"Earn your first coins.\"/></driftwood-cove></level-task>"
      "<level-complete><money-description>Money</money-description>"
      "<finish-money-description>Of which the day's pay</finish-money-description>"
      "<gold-needed>Gold within %gold_time%</gold-needed><your-time>Took %time%</your-time></level-complete>";
  return content;
}

// The money still to earn: 500 wanted, 120 earned.
std::shared_ptr<corva::tidewell::logic::MoneyMission> money_mission() {
  auto mission = std::make_shared<corva::tidewell::logic::MoneyMission>(500);
  mission->add_money(120);
  return mission;
}

// Needs a view that exists, and fetches the slot anew at each call, so the result belongs to the
// view passed in. The cast to a reference throws if the slot is of another class.
gui::MissionTaskSlotControl& only_slot(const gui::MissionViewBase* view) {
  EXPECT_NE(view, nullptr);
  EXPECT_EQ(view->task_slots_count(), 1);
  return dynamic_cast<gui::MissionTaskSlotControl&>(*view->task_slot(0));
}

class LevelCardsTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    // Comes first: the skin, the profiles and the session used below belong to the started
    // application.
    StartWith(cards_content());
    // The cards are shown over a level, when the common fonts have long been loaded.
    corva::kite::skin()->load_resources("Common");
    // Written before any card exists, since the complete card's picture rows name this file.
    WritePicture("data/test/row.png", 20, 20);
    world.write(cue_file, test_support::WaveFile(1, 22050, 16, test_support::Pcm16({0, 1000, 0, -1000})));
    AddProfiles({"Marina"});
    session().set_current_profile(profiles().find("Marina"));
    ASSERT_TRUE(session().has_current_profile());
  }
  // The table of playing sounds is the process's: every sound started is
  // released before the application goes.
  void TearDown() override {
    // Handles count up, so one more sound gives the highest handle in use, and releasing from 1 up
    // to it covers every sound started, this one included. If it returns 4, handles 1 to 4 are
    // released.
    const int latest = corva::kite::play_sound(cue_file, false, false);
    for (int handle = 1; handle <= latest; ++handle) corva::kite::release_sound(handle);
  }

  // Covers the top screen with a question and takes the question away again.
  void CoverAndUncover() {
    ShowModal(gui::create_message_box_screen(screens(), "root/exit-confirmation", 3));
    screens().pop_screen();
    Settle();
  }
  // Pops are queued, so a few ticks must pass before the stack shows their effect; drawing each
  // time also lets work tied to a draw happen.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      Tick();
      DrawFrame();
    }
  }
  // How many sounds the call started: the play handles count up.
  int SoundsPlayedBy(const std::function<void()>& call) {
    const int before = corva::kite::play_sound(cue_file, false, false);
    call();
    return corva::kite::play_sound(cue_file, false, false) - before - 1;
  }

  std::vector<std::string> events;
};

using GamePauseScreenTest = LevelCardsTest;
using GameBreakScreenTest = LevelCardsTest;
using LevelTaskScreenTest = LevelCardsTest;
using LevelCompleteScreenTest = LevelCardsTest;
using LevelFailedScreenTest = LevelCardsTest;

// Each input gets a notice and a counter of its own. A press without its release is half a click
// and has to leave the notice up.
TEST_F(GamePauseScreenTest, OnlyAClickReleaseOrTheSpaceBarClosesTheNoticeOnce) {
  const struct {
    const char* input;
    bool closes;
  } cases[] = {{"press", false}, {"enter", false}, {"escape", false}, {"letter", false},
               {"click", true},  {"space", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    int closes = 0;
    auto pause = gui::create_game_pause_screen(screens());
    pause->set_close_handler([&] { ++closes; });
    // The reference is taken while the pointer still holds the screen; the move below leaves the
    // pointer empty.
    gui::GamePauseScreen& shown = *pause;
    ShowModal(std::move(pause));
    const std::string input = c.input;
    if (input == "press") app->Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::make_lparam(500, 400));
    if (input == "enter") Key(platform::VK_RETURN);
    if (input == "escape") Key(platform::VK_ESCAPE);
    if (input == "letter") Key('A');
    if (input == "click") ClickAt(100, 100);
    if (input == "space") Key(platform::VK_SPACE);
    Settle();
    EXPECT_EQ(closes, c.closes ? 1 : 0);
    EXPECT_EQ(screens().contains(shown), !c.closes);
    // The release alone must close a notice that survived its input, even where no press was sent.
    // It also clears the stack for the next case.
    if (!c.closes) {
      app->Send(platform::WM_LBUTTONUP, 0, platform::make_lparam(500, 400));
      Settle();
      ASSERT_FALSE(screens().contains(shown));
    }
  }
}

// An update that comes before the stack has carried out the queued pop
// must not pop the screen beneath or resume the level a second time.
TEST_F(GamePauseScreenTest, UpdatesBeforeThePopIsCarriedOutCloseItOnlyOnce) {
  // A break menu lies beneath so that a second pop would show: it would take this menu away and
  // the last check would find another screen on top.
  auto beneath = gui::create_game_break_screen(screens());
  gui::GameBreakScreen& level = *beneath;
  ShowModal(std::move(beneath));
  int closes = 0;
  auto pause = gui::create_game_pause_screen(screens());
  pause->set_close_handler([&] { ++closes; });
  gui::GamePauseScreen& shown = *pause;
  ShowModal(std::move(pause));
  Press(platform::VK_SPACE);
  // Called directly, without a tick of the stack, so the pop asked for by the space bar is still
  // waiting during both updates.
  shown.calculate();
  shown.calculate();
  Settle();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(screens().top_screen(), &level);
}

// Four clicks give the four choices in order, Escape adds a second continue and Enter adds
// nothing, which makes five entries.
TEST_F(GameBreakScreenTest, EachButtonReportsItsChoiceEscapeContinuesAndTheCardStays) {
  auto menu = gui::create_game_break_screen(screens());
  std::vector<gui::GameBreakScreen::ButtonId> choices;
  menu->set_button_handler([&](gui::GameBreakScreen::ButtonId id) { choices.push_back(id); });
  gui::GameBreakScreen& shown = *menu;
  ShowModal(std::move(menu));
  for (auto id : {gui::GameBreakScreen::button_continue, gui::GameBreakScreen::button_options,
                  gui::GameBreakScreen::button_exit, gui::GameBreakScreen::button_restart})
    ClickOn(shown.button(id));
  Press(platform::VK_ESCAPE);
  Press(platform::VK_RETURN);
  EXPECT_EQ(choices, (std::vector<gui::GameBreakScreen::ButtonId>{
                         gui::GameBreakScreen::button_continue, gui::GameBreakScreen::button_options,
                         gui::GameBreakScreen::button_exit, gui::GameBreakScreen::button_restart,
                         gui::GameBreakScreen::button_continue}))
      << "Enter chooses nothing";
  EXPECT_EQ(screens().top_screen(), &shown) << "only the creator closes the menu";
  EXPECT_EQ(shown.button(gui::GameBreakScreen::button_restart).position().y, 170) << "placed by the skin";

  // With no handler a click and Escape must pass without effect, and the menu must still not close
  // itself.
  shown.set_button_handler(nullptr);
  ClickOn(shown.button(gui::GameBreakScreen::button_exit));
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(screens().top_screen(), &shown);
}

TEST_F(LevelTaskScreenTest, ShowsTheCurrentLevelsDescriptionAndPictureWhereTheSkinPutsIt) {
  ASSERT_EQ(session().current_beach_id(), "driftwood-cove");
  ASSERT_EQ(session().current_level_id(), "level-01");
  // Written before the card is created; the file name is made of the beach's id and the level's
  // id, the two asserted above.
  WritePicture("data/Gui/Images/LevelTasks/driftwood-cove-level-01.png", 120, 80);
  auto task = gui::create_level_task_screen(screens(), money_mission());
  gui::LevelTaskScreen& shown = *task;
  ShowModal(std::move(task));
  EXPECT_EQ(shown.description().text(), L"Earn your first coins.");
  ASSERT_NE(shown.picture().image(), nullptr);
  // The skin gives the picture a position but no size, so the control takes the size of the image
  // itself.
  EXPECT_EQ(shown.picture().dimensions(), (corva::math::Dimensions2<int>{120, 80}));
  EXPECT_EQ(shown.picture().position(), (corva::math::Point2<int>{30, 40}));
}

// No picture file is written here; the description must appear all the same.
TEST_F(LevelTaskScreenTest, ALevelWithoutAPictureShowsNone) {
  auto task = gui::create_level_task_screen(screens(), nullptr);
  gui::LevelTaskScreen& shown = *task;
  ShowModal(std::move(task));
  EXPECT_EQ(shown.picture().image(), nullptr);
  EXPECT_EQ(shown.description().text(), L"Earn your first coins.");
  EXPECT_EQ(shown.mission_view(), nullptr) << "a card without a mission shows none";
}

TEST_F(LevelTaskScreenTest, TheFirstDrawHandlerRunsOnceAtTheFirstDrawAfterItIsInstalled) {
  auto task = gui::create_level_task_screen(screens(), nullptr);
  gui::LevelTaskScreen& shown = *task;
  ShowModal(std::move(task));
  int first_draws = 0;
  // Installed after the card is already up, so what counts is the next draw and not the card's
  // very first one. The check for 0 shows that installing does not call it.
  shown.set_first_draw_handler([&] { ++first_draws; });
  EXPECT_EQ(first_draws, 0);
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(first_draws, 1);
}

TEST_F(LevelTaskScreenTest, OkAndEscapeCloseTheCardEnterDoesNot) {
  auto task = gui::create_level_task_screen(screens(), nullptr);
  int closes = 0;
  task->set_close_handler([&] { ++closes; });
  gui::LevelTaskScreen& shown = *task;
  ShowModal(std::move(task));
  Press(platform::VK_RETURN);
  EXPECT_EQ(closes, 0);
  ClickOn(shown.ok_button());
  Press(platform::VK_ESCAPE);
  // One close from the button and one from Escape. Both reach the handler because the card does
  // not leave the stack by itself.
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(screens().top_screen(), &shown) << "only the creator closes the card";
  shown.set_close_handler(nullptr);
  ClickOn(shown.ok_button());
  EXPECT_EQ(screens().top_screen(), &shown);
}

TEST_F(LevelTaskScreenTest, EveryShowingMakesAFreshMissionViewOnTheCardsPointsThatFollowsTheMission) {
  const auto mission = money_mission();
  auto task = gui::create_level_task_screen(screens(), mission);
  gui::LevelTaskScreen& shown = *task;
  ShowModal(std::move(task));
  ASSERT_NE(shown.mission_view(), nullptr);
  // The view covers the whole card, so the slot's points are the card's own coordinates.
  EXPECT_EQ(shown.mission_view()->dimensions(), shown.control().dimensions());
  gui::MissionTaskSlotControl& slot = only_slot(shown.mission_view());
  EXPECT_EQ(slot.position(), (corva::math::Point2<int>{40, 300}));
  // The slot shows what is left to earn: 500 - 120 = 380, and after 80 more, 300 once a tick has
  // passed.
  EXPECT_EQ(slot.text(), L"380");
  mission->add_money(80);
  Tick();
  EXPECT_EQ(slot.text(), L"300");
  EXPECT_FALSE(slot.is_complete());
  // A mark on the old view: if the next showing kept that view, the slot would still be at (1, 1).
  // The slot is then fetched again through the card, since this reference belongs to the first
  // view.
  slot.set_position({1, 1});
  CoverAndUncover();
  EXPECT_EQ(only_slot(shown.mission_view()).position(), (corva::math::Point2<int>{40, 300}))
      << "the new showing arranged a fresh view";
}

// The card shows differences: 460 - 500 = -40 money and 35 - 10 = 25 experience. The finish pay is
// left at its default, which adds no rows for it.
gui::LevelStatistics statistics(float time) {
  gui::LevelStatistics figures;
  figures.start_money = 500;
  figures.final_money = 460;  // a level may cost more than it earned
  figures.start_experience = 10;
  figures.final_experience = 35;
  figures.bonus_money = 77;
  figures.expert_experience = 50;
  figures.time = time;
  figures.gold_time = 120;
  return figures;
}

// Without the gold time the card says what gold needs and, where the level took time, the time it took,
// in whole minutes and seconds that keep the two apart; ok stands beside replay. With it, ok stands alone
// in the middle of the card.
TEST_F(LevelCompleteScreenTest, TheRowsReplayAndWhatGoldNeedsFollowTheGoldTime) {
  // The seconds are rounded up: 120.5 cut down would read 2:00, the same as the gold time it
  // missed, so it reads 2:01. A time of 0 is below the gold time and still earns no gold.
  const struct {
    float time;
    std::vector<std::wstring> texts;  // the value rows' texts, in order
    bool replay;
    std::vector<std::wstring> hint;
  } cases[] = {
      {120, {L"-40", L"25", L"77", L"50"}, false, {}},  // exactly the gold time is gold
      {90, {L"-40", L"25", L"77", L"50"}, false, {}},
      {120.5f, {L"-40", L"25"}, true, {L"Gold within 2:00", L"Took 2:01"}},
      {605, {L"-40", L"25"}, true, {L"Gold within 2:00", L"Took 10:05"}},
      {0, {L"-40", L"25"}, true, {L"Gold within 2:00"}},  // a skipped level never is, and took no time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const gui::LevelStatistics figures = statistics(c.time);
    gui::LevelCompleteScreen card(screens(), figures, nullptr);
    // Money and experience take three rows each, a description, a picture and a value. Gold adds
    // the expert line and three rows for each bonus: 6 + 1 + 6 = 13.
    ASSERT_EQ(card.row_count(), c.replay ? 6 : 13);
    std::vector<std::wstring> values;
    // Values stand last in their groups of three, at rows 2 and 5. Row 6 is the expert line on its
    // own, so the step after 5 is 4, giving 9 and then 12.
    for (int row = 2; row < card.row_count(); row += row == 5 ? 4 : 3) values.push_back(card.row_text(row));
    EXPECT_EQ(values, c.texts);
    EXPECT_EQ(card.row_text(0), L"Money");
    EXPECT_EQ(card.replay_button().is_visible(), c.replay);
    EXPECT_EQ(card.gold_hint(), c.hint);
    // Alone, in the middle of the card's 600 pixels, at its own height.
    const corva::kite::StringPushButton& ok = card.ok_button();
    // (600 - 120) / 2 = 240; beside a visible replay button ok keeps the skin's 100.
    const int alone_x = (600 - ok.dimensions().width) / 2;
    EXPECT_EQ(ok.position(), (corva::math::Point2<int>{c.replay ? 100 : alone_x, 440}));
  }
}

// Money earned that holds the level's finish pay says so in a line of its
// own under it, gold or not; the rows after it follow as before.
TEST_F(LevelCompleteScreenTest, TheFinishPayIsNamedUnderTheMoneyItIsPartOf) {
  // One time on each side of the gold time of 120, for both lengths of the column.
  for (const float time : {60.0f, 200.0f}) {
    SCOPED_TRACE(time);
    gui::LevelStatistics figures = statistics(time);
    figures.finish_money = 150;
    gui::LevelCompleteScreen card(screens(), figures, nullptr);
    // The finish pay adds a description and a value but no picture: 13 + 2 = 15 with gold, 6 + 2 =
    // 8 without.
    ASSERT_EQ(card.row_count(), time < figures.gold_time ? 15 : 8);
    EXPECT_EQ(card.row_text(2), L"-40");
    EXPECT_EQ(card.row_text(3), L"Of which the day's pay");
    EXPECT_EQ(card.row_text(4), L"150");
    // Row 5 without the finish pay, moved down by its two rows.
    EXPECT_EQ(card.row_text(7), L"25") << "the experience follows";
  }
}

// Records the tick at which each row gives way to the next. The gold column has rows 0 to 12, so
// twelve changes are expected.
TEST_F(LevelCompleteScreenTest, RowsAppearOneAfterAnotherAndTheMedalWithTheExpertLine) {
  const gui::LevelStatistics gold = statistics(60);
  auto card = gui::create_level_complete_screen(screens(), gold, money_mission());
  gui::LevelCompleteScreen& shown = *card;
  controller->show_modal(std::move(card));
  std::vector<int> ticks_to_row;
  int tick = 0;
  // Twelve rows of 17 ticks are 204, so 400 leaves room and still ends the loop if the rows stop
  // advancing.
  for (; tick < 400 && shown.current_row() < 12; ++tick) {
    const int row = shown.current_row();
    Tick();
    if (shown.current_row() != row) {
      ticks_to_row.push_back(tick);
      // Row 6 is the expert line, and the current row becomes 7 once that line has appeared; the
      // medal must show from that very tick.
      EXPECT_EQ(shown.is_medal_shown(), shown.current_row() >= 7) << "row " << shown.current_row();
    }
  }
  // Sixteen ticks make 320 ms, short of a third of a second, and seventeen make 340. Only the gaps
  // between changes are compared, not the tick of the first one.
  ASSERT_EQ(ticks_to_row.size(), 12u);
  // A row takes a third of a second to appear: 17 ticks of 20 ms.
  for (std::size_t i = 1; i < ticks_to_row.size(); ++i) EXPECT_EQ(ticks_to_row[i] - ticks_to_row[i - 1], 17);
  Run(2000);
  EXPECT_EQ(shown.current_row(), 12) << "the last row is never passed";
  gui::MissionTaskSlotControl& slot = only_slot(shown.mission_view());
  // The mission has earned 120 of its 500, so the finished state comes from the card and not from
  // the money.
  EXPECT_TRUE(slot.is_complete()) << "the card shows the mission done";
  EXPECT_FALSE(slot.is_pulsing()) << "and its pulse has run";
  EXPECT_EQ(slot.position(), (corva::math::Point2<int>{60, 380}));
}

TEST_F(LevelCompleteScreenTest, WithoutTheGoldTimeTheColumnEndsAfterTheExperienceAndNoMedalShows) {
  // 200 is over the gold time of 120, so the column has six rows and the last has index 5, before
  // the expert line that would bring the medal.
  const gui::LevelStatistics late = statistics(200);
  auto card = gui::create_level_complete_screen(screens(), late, nullptr);
  gui::LevelCompleteScreen& shown = *card;
  ShowModal(std::move(card));
  Run(5000);
  EXPECT_EQ(shown.current_row(), 5);
  EXPECT_FALSE(shown.is_medal_shown());
}

TEST_F(LevelCompleteScreenTest, OkAndEscapeContinueReplayReplaysEnterDoesNothing) {
  const gui::LevelStatistics late = statistics(200);
  auto card = gui::create_level_complete_screen(screens(), late, nullptr);
  card->set_continue_handler([&] { events.push_back("continue"); });
  card->set_replay_handler([&] { events.push_back("replay"); });
  gui::LevelCompleteScreen& shown = *card;
  ShowModal(std::move(card));
  ClickOn(shown.ok_button());
  ClickOn(shown.replay_button());
  Press(platform::VK_ESCAPE);
  Press(platform::VK_RETURN);
  // Escape does the same as ok, hence the second continue; Enter leaves no entry.
  EXPECT_EQ(events, (std::vector<std::string>{"continue", "replay", "continue"}));
  shown.set_continue_handler(nullptr);
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(screens().top_screen(), &shown) << "only the creator closes the card";
}

TEST_F(LevelFailedScreenTest, OkAndEscapeGoToTheMenuReplayReplaysAndTheCardStays) {
  auto card = gui::create_level_failed_screen(screens());
  card->set_menu_handler([&] { events.push_back("menu"); });
  card->set_replay_handler([&] { events.push_back("replay"); });
  gui::LevelFailedScreen& shown = *card;
  ShowModal(std::move(card));
  ClickOn(shown.ok_button());
  ClickOn(shown.replay_button());
  Press(platform::VK_ESCAPE);
  Press(platform::VK_RETURN);
  // Escape does what ok does here too, so menu stands on both sides of replay.
  EXPECT_EQ(events, (std::vector<std::string>{"menu", "replay", "menu"}));
  // Both handlers are removed, and the same three inputs must then neither fail nor take the card
  // down.
  shown.set_menu_handler(nullptr);
  shown.set_replay_handler(nullptr);
  ClickOn(shown.ok_button());
  ClickOn(shown.replay_button());
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(screens().top_screen(), &shown);
}

TEST_F(LevelFailedScreenTest, ShowingTheCardPlaysTheTimeUpCue) {
  // Created outside the measured call, so a sound made by building the card would not be counted,
  // only one made by showing it.
  std::shared_ptr<gui::LevelFailedScreen> card = gui::create_level_failed_screen(screens());
  EXPECT_EQ(SoundsPlayedBy([&] { ShowModal(card); }), 1);
}

}  // namespace
}  // namespace screens_test
