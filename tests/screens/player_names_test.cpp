// Players' names wherever the packed game shows them, as the English game
// runs (its narrow text windows-1252): the main menu's sign, the player list
// and the removal question keep every name up to the name field's limit on
// one line, also at the code page's widest characters; names are taken
// without the blanks at their ends and a blank one is refused; players saved
// with blanks around their names load, show trimmed and keep their bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/EditBox.hpp"
#include "corva/kite/screens/ListBox.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/text_fitting.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Font.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/code_page.hpp"
#include "platform/locale.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

using corva::kite::toolkit_skin;
using corva::tidewell::core::Profile;
using corva::tidewell::gui::MainMenuScreen;
using corva::tidewell::gui::MessageBoxScreen;
using corva::tidewell::gui::NewPlayerScreen;
using corva::tidewell::gui::SelectPlayerScreen;

// The centre of the main menu's sign in the packed skin.
constexpr int sign_x = 206;
constexpr int sign_y = 54;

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

class PlayerNamesTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    platform::use_ansi_code_page(platform::language_code_page("en"));
    UsePackedGameWithoutThreads();
    ConfigureUser("screen", "full_screen=\"false\" acceleration_3d=\"false\"");
  }
  void TearDown() override { platform::use_ansi_code_page(platform::ansi_code_page); }

  // Starts and runs to the main menu; with a name, that player exists and
  // was the last logged in.
  void StartAtMenu(const std::string& player) {
    Start();
    if (!player.empty()) {
      app->profiles()->add(std::make_shared<Profile>(player));
      game_session().set_current_profile(app->profiles()->find(player));
      game_session().reset_current_profile();
    }
    ASSERT_TRUE(RunUntil([this] { return Menu() != nullptr; }, 10000, true));
    Settle();
  }
  corva::tidewell::core::Session& game_session() const { return screens().session_controller()->session(); }
  MainMenuScreen* Menu() const {
    const auto& stack = screens().stack();
    return stack.empty() ? nullptr : dynamic_cast<MainMenuScreen*>(stack.front());
  }
  std::wstring Sign() const { return Menu()->logoff_button().text_spot().text(); }

  // The sign's text on one line of the sign, at most as wide as it.
  void ExpectTheSignOnOneLine() const {
    const corva::kite::StringButton& sign = Menu()->logoff_button();
    corva::kite::TextSpot& text = sign.text_spot();
    ASSERT_NE(text.font(), nullptr);
    EXPECT_EQ(text.line_count(), 1);
    EXPECT_LE(text.font()->StringWidth(text.text()), sign.dimensions().width);
    EXPECT_LE(text.font()->GetHeight(), sign.dimensions().height);
  }

  // Opens the player list from the sign and selects the player's line.
  SelectPlayerScreen* OpenTheListAt(std::size_t line) {
    ClickAt(sign_x, sign_y);
    Settle();
    SelectPlayerScreen* list = top<SelectPlayerScreen>();
    if (list == nullptr || list->list() == nullptr) return nullptr;
    list->list()->set_selection(static_cast<int>(line));
    return list;
  }

  // The widest room a list line has: clear of the scroll bar's place.
  static int ListRoom() {
    return toolkit_skin().position("root/select-player/list-box/scrollbar").x - 8;
  }
  static int QuestionWidth() { return toolkit_skin().dimensions("root/message-box/text").width; }
};

// Each name is logged in through the list; its line, the removal question
// and the sign show it on one line: whole where it fits (the sign draws it
// smaller first), else cut with "...". The sign's pictures with a name of
// twelve and of twenty W are golden.
TEST_F(PlayerNamesTest, EveryPlaceThatShowsANameKeepsItOnOneLine) {
  StartAtMenu("Marina");
  const int limit = static_cast<int>(toolkit_skin().float_variator("root/new-player/edit", "max_chars"));
  Kite::Font& sign_font = *toolkit_skin().font("font/button");
  Kite::Font& question_font = *toolkit_skin().font("font/dialog");
  const wchar_t widest = WidestCharacter(sign_font);
  const struct {
    std::wstring name;
    bool whole_on_the_sign;
    const char* golden;
  } names[] = {
      {std::wstring(static_cast<std::size_t>(limit), widest), false, nullptr},
      {std::wstring(static_cast<std::size_t>(limit), L'W'), false, "player_sign_twenty_w"},
      {std::wstring(12, L'W'), true, "player_sign_twelve_w"},
      {L"Maximilian Andersson", true, nullptr},
  };
  for (const auto& entry : names) {
    const std::string name = corva::narrow_string(entry.name);
    SCOPED_TRACE(name);
    app->profiles()->add(std::make_shared<Profile>(name));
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
    Press(platform::VK_ESCAPE);
    Settle();
    ASSERT_EQ(top<SelectPlayerScreen>(), list) << "kept";

    Press(platform::VK_RETURN);
    Settle();
    ASSERT_EQ(top<MainMenuScreen>(), Menu()) << "logged in from the list";
    EXPECT_EQ(game_session().current_profile()->name(), name);
    ExpectTheSignOnOneLine();
    if (entry.whole_on_the_sign) {
      EXPECT_EQ(Sign(), L"Player: " + entry.name);
    } else {
      EXPECT_EQ(Sign().rfind(L"Player: " + entry.name.substr(0, 8), 0), 0u) << corva::narrow_string(Sign());
      EXPECT_EQ(Sign().substr(Sign().size() - 3), L"...");
    }
    if (entry.golden) {
      Kite::MemoryImage& frame = DrawFrame();
      const test_support::RgbaPicture picture =
          test_support::PictureFromArgb(frame.GetBits(), frame.GetWidth(), frame.GetHeight());
      EXPECT_EQ(test_support::CompareWithGolden("screens", entry.golden, test_support::Cropped(picture, 16, 14, 380, 80)),
                "");
    }
  }
}

// The first player's card takes the name without the blanks at its ends and
// refuses a blank one.
TEST_F(PlayerNamesTest, TheFirstPlayersNameIsTrimmedAndABlankOneRefused) {
  StartAtMenu("");
  NewPlayerScreen* card = top<NewPlayerScreen>();
  ASSERT_NE(card, nullptr);
  Type(L"   ");
  Press(platform::VK_RETURN);
  Settle();
  EXPECT_EQ(top<NewPlayerScreen>(), card) << "a blank name is refused";
  EXPECT_FALSE(card->ok_button().is_enabled());
  EXPECT_TRUE(app->profiles()->empty());
  Type(L"Coral  ");
  Press(platform::VK_RETURN);
  Settle();
  ASSERT_NE(top<MainMenuScreen>(), nullptr);
  EXPECT_EQ(game_session().current_profile()->name(), "Coral");
  EXPECT_EQ(Sign(), L"Player: Coral");
}

// A player saved with blanks around the name (before names were trimmed)
// is logged in again, named without them on the sign and in the list, and
// saved with the bytes it had; a new player of the name as shown is refused.
TEST_F(PlayerNamesTest, APlayerSavedWithBlanksAroundTheNameShowsItTrimmedAndKeepsIt) {
  StartAtMenu("  Marina\t");
  EXPECT_EQ(game_session().current_profile()->name(), "  Marina\t");
  EXPECT_EQ(Sign(), L"Player: Marina");
  SelectPlayerScreen* list = OpenTheListAt(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->list()->GetStringAt(0), L"Marina");

  ClickOn(list->new_player_button());
  Settle();
  NewPlayerScreen* card = top<NewPlayerScreen>();
  ASSERT_NE(card, nullptr);
  Type(L"Marina");
  Press(platform::VK_RETURN);
  Settle();
  EXPECT_EQ(top<NewPlayerScreen>(), card) << "shown as a saved player is shown";
  EXPECT_EQ(app->profiles()->size(), 1u);

  const std::string profiles_file = app->profiles()->path();
  frame.reset();
  app.reset();
  const corva::tidewell::core::Profiles saved(profiles_file);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.profile_at(0)->name(), "  Marina\t");
}

}  // namespace
}  // namespace screens_test
