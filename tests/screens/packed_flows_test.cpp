// The start-up flows on the packed content, driven through the real screen
// stack with window messages: the first player, the player list, the
// players' names wherever they show, the options and their file, the
// credits, the exit question, the survey, and the ways the program can be
// stopped mid-menu without losing a profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/screens/EditBox.hpp"
#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/ListBox.hpp"
#include "corva/kite/screens/Slidebar.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/text_fitting.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Font.hpp"
#include "engine/Widget.hpp"
#include "gui/screens/CreditsScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/SurveyScreen.hpp"
#include "platform/code_page.hpp"
#include "platform/locale.hpp"
#include "platform/termination.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

using corva::kite::ConfigDocument;
using corva::tidewell::core::Profiles;
using corva::tidewell::gui::CreditsScreen;
using corva::tidewell::gui::MainMenuScreen;
using corva::tidewell::gui::MessageBoxScreen;
using corva::tidewell::gui::NewPlayerScreen;
using corva::tidewell::gui::OptionsScreen;
using corva::tidewell::gui::SelectPlayerScreen;
using corva::tidewell::gui::SurveyScreen;

// The main menu's buttons in the packed skin: the centres of the options and
// exit buttons (300 x 76 at x 362) and of the log-off sign.
constexpr int menu_button_x = 512;
constexpr int options_button_y = 434;
constexpr int exit_button_y = 530;
constexpr int logoff_x = 206;
constexpr int logoff_y = 54;

// The packed new-player field takes at most this many characters.
constexpr std::size_t name_limit = 20;
// The credits roll for 28 seconds of game time.
constexpr int credits_roll_ms = 28000;

// What the user's own file holds before a start.
struct UserOptions {
  bool full_screen = false;
  bool custom_cursors = true;
  int sound_volume = 50;
  int music_volume = 50;
};

// The user's configuration file, as the application reads it at its start
// and writes it at its end.
std::string user_config_file() { return corva::kite::product_path("config/Coralvane_user.cfg.xml"); }

void write_user_config(const UserOptions& options) {
  ConfigDocument document;
  document.set("screen/@full_screen", options.full_screen);
  // The software display: the 3-D path is another test's and slow here.
  document.set("screen/@acceleration_3d", false);
  document.set("screen/@custom_cursors", options.custom_cursors);
  document.set("sound/@volume", options.sound_volume);
  document.set("music/@volume", options.music_volume);
  std::filesystem::create_directories(std::filesystem::path(user_config_file()).parent_path());
  ASSERT_TRUE(document.save(user_config_file()));
}

// The largest difference of a colour channel between the frame and the
// picture over the picture's opaque pixels (its translucent ones show what
// lies below); 256 when the sizes differ.
int LargestDifferenceOnOpaquePixels(const test_support::RgbaPicture& frame, const test_support::RgbaPicture& picture) {
  if (frame.width != picture.width || frame.height != picture.height) return 256;
  int largest = 0;
  for (std::size_t pixel = 0; pixel < picture.rgba.size(); pixel += 4) {
    if (picture.rgba[pixel + 3] != 255) continue;
    for (std::size_t channel = pixel; channel < pixel + 3; ++channel)
      largest = std::max(largest, std::abs(frame.rgba[channel] - picture.rgba[channel]));
  }
  return largest;
}

class PackedFlowsTest : public OwnScreenTest {
 protected:
  // The packed program folder with a fresh player folder and the user's file
  // asking for a window; the logos are left out (the start-up test shows them).
  void SetUp() override {
    UsePackedGameWithoutThreads();
    write_user_config(UserOptions());
  }

  // Starts and runs to the main menu; with a name, that profile exists and
  // was the last logged in.
  void StartAtMenu(const std::string& player = "Marina") {
    Start();
    if (!player.empty()) {
      app->profiles()->add(std::make_shared<corva::tidewell::core::Profile>(player));
      session().set_current_profile(app->profiles()->find(player));
      session().reset_current_profile();
    }
    // The loading screen loads a slice at every drawn frame.
    ASSERT_TRUE(RunUntil([this] { return MenuAtBottom(); }, 10000, true)) << "the loading screen ends in the main menu";
    Settle();
  }

  void Enter() { Press(platform::VK_RETURN); }
  void Escape() { Press(platform::VK_ESCAPE); }
  void Clear(NewPlayerScreen& card) {
    while (!card.edit().text().empty()) Press(platform::VK_BACK);
  }

  bool MenuAtBottom() const {
    const auto& stack = screens().stack();
    return !stack.empty() && dynamic_cast<MainMenuScreen*>(stack.front()) != nullptr;
  }
  corva::tidewell::core::Session& session() const { return screens().session_controller()->session(); }
  std::string Player() const {
    return session().has_current_profile() ? session().current_profile()->name() : std::string("(none)");
  }
  // The text of the menu's log-off sign, found in the menu's widget tree.
  std::string LogoffSign() const {
    const auto* menu = MenuAtBottom() ? dynamic_cast<MainMenuScreen*>(screens().stack().front()) : nullptr;
    if (menu == nullptr) return "(no menu)";
    return corva::narrow_string(menu->logoff_button().text_spot().text());
  }
  // From the player list on top: its new player card, the name typed and
  // Enter. The card when it is still on top (the name was refused), else null.
  NewPlayerScreen* NameANewPlayer(const std::wstring& name) {
    ClickOn(top<SelectPlayerScreen>()->new_player_button());
    Settle();
    Type(name);
    Enter();
    Settle();
    return top<NewPlayerScreen>();
  }
  // The menu is on top, with the player logged in and named on its sign.
  void ExpectMenuFor(const std::string& player) {
    EXPECT_NE(top<MainMenuScreen>(), nullptr) << "the menu is on top";
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(LogoffSign(), "Player: " + player);
  }

  // Opens the options card from the menu and waits for its controls; null
  // when the card does not come up.
  OptionsScreen* OpenOptions() {
    ClickAt(menu_button_x, options_button_y);
    Settle();
    return top<OptionsScreen>();
  }
  // Clicks the track at a share of its width, away from the thumb.
  void ClickTrack(const OptionsScreen& card, const corva::kite::Slidebar& slider, int percent_of_width) {
    const auto at = OnWidget(card, slider, slider.width * percent_of_width / 100, slider.height / 2);
    ClickAt(at.x, at.y);
  }
  // Destroys the application, as the process's end does: the profiles and
  // the user's file are saved.
  void ShutDown() {
    frame.reset();
    app.reset();
  }

  // Passes of the real main loop, with time going on as a real clock's does,
  // until the loop would end (at most a hundred passes); true when it would.
  bool RunMainLoopToItsEnd() {
    world.clock.set_step_per_reading(1);  // a millisecond at every reading
    for (int pass = 0; pass < 100 && !app->shutdownRequested; ++pass) app->UpdateApp();
    return app->shutdownRequested;
  }
  // Two players at the menu and no profiles file: only the save at the end
  // can bring them back. Answers the file's path.
  std::string StartWithUnsavedPlayers() {
    StartAtMenu("Marina");
    app->profiles()->add(std::make_shared<corva::tidewell::core::Profile>("Coral"));
    const std::string profiles_file = app->profiles()->path();
    EXPECT_EQ(profiles_file, corva::kite::product_path("saves/profiles.dat"));
    std::filesystem::remove(profiles_file);
    return profiles_file;
  }
  void ExpectBothPlayersSavedAtShutDown(const std::string& profiles_file) {
    ShutDown();
    Profiles saved(profiles_file);
    EXPECT_TRUE(saved.contains("Marina"));
    EXPECT_TRUE(saved.contains("Coral"));
  }
  // The close request ends the real main loop, and no player is lost.
  void ExpectClosingLosesNoProfile(const std::function<void()>& close) {
    const std::string profiles_file = StartWithUnsavedPlayers();
    close();
    ASSERT_TRUE(RunMainLoopToItsEnd()) << "the main loop ends";
    ExpectBothPlayersSavedAtShutDown(profiles_file);
  }
};

TEST_F(PackedFlowsTest, TheFirstStartAsksForANameThenTheMenuNamesThePlayer) {
  StartAtMenu("");
  NewPlayerScreen* card = top<NewPlayerScreen>();
  ASSERT_NE(card, nullptr) << "without a profile the new-player card lies over the menu";
  EXPECT_EQ(LogoffSign(), "") << "no player, no name";
  Enter();
  Settle();
  EXPECT_EQ(top<NewPlayerScreen>(), card) << "an empty name is refused";
  EXPECT_TRUE(app->profiles()->empty());
  Type(L"Marina");
  Enter();
  Settle();
  ExpectMenuFor("Marina");
}

TEST_F(PackedFlowsTest, ThePlayerListCreatesRefusesRemovesAndSelectsPlayers) {
  StartAtMenu("Marina");
  ClickAt(logoff_x, logoff_y);
  Settle();
  ASSERT_NE(top<SelectPlayerScreen>(), nullptr) << "the log-off sign opens the player list";

  NewPlayerScreen* card = NameANewPlayer(L"Marina");
  ASSERT_NE(card, nullptr) << "a taken name is refused";
  Clear(*card);
  Type(std::wstring(name_limit + 5, L'w'));
  Tick();
  EXPECT_EQ(card->edit().text(), std::wstring(name_limit, L'w')) << "the field refuses what goes past the limit";
  Escape();
  Settle();
  ASSERT_NE(top<SelectPlayerScreen>(), nullptr) << "Escape closes only the card";
  EXPECT_EQ(app->profiles()->size(), 1u);

  EXPECT_EQ(NameANewPlayer(L"Coral"), nullptr);
  ExpectMenuFor("Coral");  // a new player goes straight to the menu

  ClickAt(logoff_x, logoff_y);
  Settle();
  SelectPlayerScreen* list = top<SelectPlayerScreen>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->list(), nullptr);
  EXPECT_EQ(list->list()->selection(), 1) << "the player logged in is selected";
  ClickOn(list->remove_player_button());
  Settle();
  ASSERT_NE(top<MessageBoxScreen>(), nullptr) << "a removal asks first";
  Enter();
  Settle();
  EXPECT_EQ(top<SelectPlayerScreen>(), list);
  EXPECT_FALSE(app->profiles()->contains("Coral"));
  {
    const Profiles on_disk(app->profiles()->path());
    EXPECT_FALSE(on_disk.contains("Coral")) << "the removal is saved at once";
    EXPECT_TRUE(on_disk.contains("Marina"));
  }
  EXPECT_EQ(list->list()->selection(), 0);
  Enter();
  Settle();
  ExpectMenuFor("Marina");
}

// The character of the code page in use that is widest in the font.
wchar_t WidestCharacter(Kite::Font& font) {
  wchar_t widest = L'W';
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    const std::wstring character = corva::widen_string(std::string(1, static_cast<char>(byte)));
    if (character.size() == 1 && platform::ansi_code_page_holds(character[0]) &&
        font.CharWidth(character[0]) > font.CharWidth(widest))
      widest = character[0];
  }
  return widest;
}

// Players' names as the English game shows them, its narrow text in
// windows-1252.
class PackedPlayerNamesTest : public PackedFlowsTest {
 protected:
  void SetUp() override {
    platform::use_ansi_code_page(platform::language_code_page("en"));
    PackedFlowsTest::SetUp();
  }
  void TearDown() override { platform::use_ansi_code_page(platform::ansi_code_page); }

  std::wstring Sign() const { return corva::widen_string(LogoffSign()); }
  // The sign's text on one line of the sign, at most as wide as it.
  void ExpectTheSignOnOneLine() const {
    const auto& sign = dynamic_cast<MainMenuScreen&>(*screens().stack().front()).logoff_button();
    corva::kite::TextSpot& text = sign.text_spot();
    ASSERT_NE(text.font(), nullptr);
    EXPECT_EQ(text.line_count(), 1);
    EXPECT_LE(text.font()->StringWidth(text.text()), sign.dimensions().width);
    EXPECT_LE(text.font()->GetHeight(), sign.dimensions().height);
  }
  // Opens the player list from the sign with the line selected.
  SelectPlayerScreen* OpenTheListAt(std::size_t line) {
    ClickAt(logoff_x, logoff_y);
    Settle();
    SelectPlayerScreen* list = top<SelectPlayerScreen>();
    if (list == nullptr || list->list() == nullptr) return nullptr;
    list->list()->set_selection(static_cast<int>(line));
    return list;
  }
  // The room of a list line: clear of the scroll bar's place.
  static int ListRoom() {
    return corva::kite::toolkit_skin().position("root/select-player/list-box/scrollbar").x - 8;
  }
  static int QuestionWidth() { return corva::kite::toolkit_skin().dimensions("root/message-box/text").width; }
};

// Each name is logged in through the list; its line, the removal question
// and the sign show it on one line: whole where it fits (the sign draws it
// smaller first), else cut with "...", also at the code page's widest
// character. The sign's pictures with twelve and twenty W are golden.
TEST_F(PackedPlayerNamesTest, EveryPlaceThatShowsANameKeepsItOnOneLine) {
  StartAtMenu("Marina");
  Kite::Font& sign_font = *corva::kite::toolkit_skin().font("font/button");
  Kite::Font& question_font = *corva::kite::toolkit_skin().font("font/dialog");
  const struct {
    std::wstring name;
    bool whole_on_the_sign;
    const char* golden;
  } names[] = {
      {std::wstring(name_limit, WidestCharacter(sign_font)), false, nullptr},
      {std::wstring(name_limit, L'W'), false, "player_sign_twenty_w"},
      {std::wstring(12, L'W'), true, "player_sign_twelve_w"},
      {L"Maximilian Andersson", true, nullptr},
  };
  for (const auto& entry : names) {
    const std::string name = corva::narrow_string(entry.name);
    SCOPED_TRACE(name);
    app->profiles()->add(std::make_shared<corva::tidewell::core::Profile>(name));
    const std::size_t line = app->profiles()->index_of(name);

    SelectPlayerScreen* list = OpenTheListAt(line);
    ASSERT_NE(list, nullptr);
    Kite::Font& list_font = *list->list()->font;
    const std::wstring shown_line = list->list()->GetStringAt(static_cast<int>(line));
    EXPECT_EQ(shown_line, corva::kite::cut_to_width(list_font, entry.name, ListRoom()));
    EXPECT_LE(list_font.StringWidth(shown_line), ListRoom());

    ClickOn(list->remove_player_button());
    Settle();
    MessageBoxScreen* question = top<MessageBoxScreen>();
    ASSERT_NE(question, nullptr);
    const std::wstring shown_name = corva::kite::cut_to_width(question_font, entry.name, QuestionWidth());
    EXPECT_EQ(question->text(), L"Remove " + shown_name + L" and all of their progress?");
    Escape();
    Settle();
    ASSERT_EQ(top<SelectPlayerScreen>(), list) << "kept";

    Enter();
    Settle();
    ASSERT_NE(top<MainMenuScreen>(), nullptr) << "logged in from the list";
    EXPECT_EQ(Player(), name);
    ExpectTheSignOnOneLine();
    if (entry.whole_on_the_sign) {
      EXPECT_EQ(Sign(), L"Player: " + entry.name);
    } else {
      EXPECT_EQ(Sign().rfind(L"Player: " + entry.name.substr(0, 8), 0), 0u) << LogoffSign();
      EXPECT_EQ(Sign().substr(Sign().size() - 3), L"...");
    }
    if (entry.golden) {
      Kite::MemoryImage& drawn = DrawFrame();
      const test_support::RgbaPicture picture =
          test_support::PictureFromArgb(drawn.GetBits(), drawn.GetWidth(), drawn.GetHeight());
      const test_support::RgbaPicture sign = test_support::Cropped(picture, 16, 14, 380, 80);
      EXPECT_EQ(test_support::CompareWithGolden("screens", entry.golden, sign), "");
    }
  }
}

// The first player's card takes the name without the blanks at its ends and
// refuses a blank one.
TEST_F(PackedPlayerNamesTest, TheFirstPlayersNameIsTrimmedAndABlankOneRefused) {
  StartAtMenu("");
  NewPlayerScreen* card = top<NewPlayerScreen>();
  ASSERT_NE(card, nullptr);
  Type(L"   ");
  Enter();
  Settle();
  EXPECT_EQ(top<NewPlayerScreen>(), card) << "a blank name is refused";
  EXPECT_FALSE(card->ok_button().is_enabled());
  EXPECT_TRUE(app->profiles()->empty());
  Type(L"Coral  ");
  Enter();
  Settle();
  ExpectMenuFor("Coral");
}

// A player saved with blanks around the name (before names were trimmed)
// is logged in again, named without them on the sign and in the list, and
// saved with the bytes it had; a new player of the name as shown is refused.
TEST_F(PackedPlayerNamesTest, APlayerSavedWithBlanksAroundTheNameShowsItTrimmedAndKeepsIt) {
  StartAtMenu("  Marina\t");
  EXPECT_EQ(Player(), "  Marina\t");
  EXPECT_EQ(LogoffSign(), "Player: Marina");
  SelectPlayerScreen* list = OpenTheListAt(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->list()->GetStringAt(0), L"Marina");
  EXPECT_NE(NameANewPlayer(L"Marina"), nullptr) << "shown as a saved player is shown: refused";
  EXPECT_EQ(app->profiles()->size(), 1u);

  const std::string profiles_file = app->profiles()->path();
  ShutDown();
  const Profiles saved(profiles_file);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.profile_at(0)->name(), "  Marina\t");
}

TEST_F(PackedFlowsTest, OptionsChangedInTheMenuAreInTheUserFileWrittenAtTheEnd) {
  StartAtMenu();
  OptionsScreen* card = OpenOptions();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->sound_slider(), nullptr);
  EXPECT_FALSE(card->full_screen_box()->is_checked());
  EXPECT_TRUE(card->custom_cursors_box()->is_checked());
  ClickOn(*card->full_screen_box());
  EXPECT_FALSE(app->windowed) << "the screen mode changes at once";
  ClickOn(*card->custom_cursors_box());
  ClickTrack(*card, *card->sound_slider(), 15);
  ClickTrack(*card, *card->music_slider(), 85);
  const int sound = card->sound_slider()->value_percent();
  const int music = card->music_slider()->value_percent();
  EXPECT_LT(sound, 50);
  EXPECT_GT(music, 50);
  ClickOn(card->ok_button());
  Settle();
  EXPECT_NE(top<MainMenuScreen>(), nullptr) << "OK closes the card";
  ShutDown();

  ConfigDocument saved;
  ASSERT_TRUE(saved.load(user_config_file()));
  EXPECT_TRUE(saved.get<bool>("screen/@full_screen", false));
  EXPECT_FALSE(saved.get<bool>("screen/@custom_cursors", true));
  EXPECT_EQ(saved.get<int>("sound/@volume", -1), sound);
  EXPECT_EQ(saved.get<int>("music/@volume", -1), music);
}

// The file the test above sees written, read by the next start.
TEST_F(PackedFlowsTest, TheOptionsCardShowsWhatTheUserFileOfTheLastRunHolds) {
  write_user_config({.full_screen = true, .custom_cursors = false, .sound_volume = 20, .music_volume = 80});
  StartAtMenu();
  EXPECT_FALSE(app->windowed) << "the game starts in full screen";
  OptionsScreen* card = OpenOptions();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->sound_slider(), nullptr);
  EXPECT_TRUE(card->full_screen_box()->is_checked());
  EXPECT_FALSE(card->custom_cursors_box()->is_checked());
  EXPECT_EQ(card->sound_slider()->value_percent(), 20);
  EXPECT_EQ(card->music_slider()->value_percent(), 80);
}

class PackedCreditsTest : public PackedFlowsTest {
 protected:
  // From the options card's credits button, until the roll has loaded.
  void OpenCredits() {
    StartAtMenu();
    OptionsScreen* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ClickOn(options->credits_button());
    ASSERT_TRUE(RunUntil([this] { return top<CreditsScreen>() != nullptr; }, 2000)) << "the credits come up";
    Settle();
  }
  bool BackInTheMenu() const { return top<MainMenuScreen>() != nullptr; }
};

TEST_F(PackedCreditsTest, TheCreditsEndByThemselvesWhenTheRollHasPassed) {
  OpenCredits();
  RunFor(credits_roll_ms - 1000);
  EXPECT_NE(top<CreditsScreen>(), nullptr) << "the roll is still playing";
  EXPECT_TRUE(RunUntil([this] { return BackInTheMenu(); }, 3000));
}

// A change of screens plays its animation forward over the old screen and
// backward over the new one, each in the animation's length of game time:
// 0.3 s, 16 of the game's 20 ms steps (the last step passes the end),
// whatever the engine's frame.
TEST_F(PackedCreditsTest, AChangeOfScreensTakesItsAnimationsLengthEachWay) {
  StartAtMenu();
  OptionsScreen* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ClickOn(options->credits_button());
  const auto& effect = screens().change_effect();
  ASSERT_TRUE(RunUntil([&] { return effect->stage() == 1; }, 1000));
  const auto steps_in = [&](int stage) {
    int steps = 0;
    for (; effect->stage() == stage && steps < 100; ++steps) Tick();
    return steps;
  };
  EXPECT_EQ(steps_in(1), 16) << "forward over the options";
  ASSERT_TRUE(RunUntil([&] { return effect->stage() == 3; }, 2000));
  EXPECT_EQ(steps_in(3), 16) << "backward over the credits";
}

TEST_F(PackedCreditsTest, AKeyEndsTheCredits) {
  OpenCredits();
  Press(platform::VK_SPACE);
  EXPECT_TRUE(RunUntil([this] { return BackInTheMenu(); }, 1000));
}

TEST_F(PackedFlowsTest, ExitAsksThenEnterEndsTheGameWithThePlayersSaved) {
  const std::string profiles_file = StartWithUnsavedPlayers();
  ClickAt(menu_button_x, exit_button_y);
  Settle();
  ASSERT_NE(top<MessageBoxScreen>(), nullptr) << "exit asks first";
  EXPECT_FALSE(app->is_finished());
  Key(platform::VK_RETURN);
  ASSERT_TRUE(RunMainLoopToItsEnd()) << "the main loop ends";
  EXPECT_TRUE(app->is_finished()) << "no screen is left";
  ExpectBothPlayersSavedAtShutDown(profiles_file);
}

TEST_F(PackedFlowsTest, InSurveyModeACloseShowsTheSurveyPictureAndTheNextCloses) {
  Configure("app", "survey_mode=\"true\"");
  StartAtMenu();
  app->Send(platform::WM_CLOSE);
  Settle();
  ASSERT_NE(top<SurveyScreen>(), nullptr) << "the survey replaces the menu";
  EXPECT_FALSE(app->shutdownRequested);
  const std::optional<test_support::RgbaPicture> survey = test_support::ReadPng(world.file("survey.png"));
  ASSERT_TRUE(survey.has_value());
  Kite::MemoryImage& shown = DrawFrame();
  EXPECT_LE(LargestDifferenceOnOpaquePixels(
                test_support::PictureFromArgb(shown.GetBits(), shown.GetWidth(), shown.GetHeight()), *survey),
            1)
      << "the frame is the survey picture, but for the rounding of the drawing";
  app->Send(platform::WM_CLOSE);
  EXPECT_TRUE(RunMainLoopToItsEnd()) << "the second close ends the program";
}

TEST_F(PackedFlowsTest, ClosingTheWindowMidMenuLosesNoProfile) {
  ExpectClosingLosesNoProfile([this] { app->Send(platform::WM_CLOSE); });
}

TEST_F(PackedFlowsTest, AltF4MidMenuLosesNoProfile) {
  // Alt held: bit 29 of the key message's parameter.
  constexpr std::intptr_t alt_down = 0x20000001;
  ExpectClosingLosesNoProfile([this] { app->Send(platform::WM_SYSKEYDOWN, platform::VK_F4, alt_down); });
}

TEST_F(PackedFlowsTest, AStopSignalMidMenuLosesNoProfile) {
  platform::catch_termination_signals();
  ExpectClosingLosesNoProfile([] {
    std::raise(SIGTERM);
    EXPECT_TRUE(platform::termination_requested());
  });
  // The process's other tests may be stopped as usual again.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

}  // namespace
}  // namespace screens_test
