#include <gtest/gtest.h>

#include "corva/kite/screens/EditBox.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/string_conversions.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

using corva::tidewell::gui::NewPlayerScreen;

Content new_player_content(const std::string& edit_attributes = "max_chars=\"8\"") {
  Content content;
  content.language_properties =
      "<new-player position=\"312; 234\" dimensions=\"400; 300\">"
      "<edit position=\"50; 60\" dimensions=\"300; 30\" " +
      edit_attributes +
      "/>"
      "<ok position=\"50; 200\" dimensions=\"120; 40\"/><cancel position=\"230; 200\" dimensions=\"120; 40\"/>"
      "</new-player>";
  content.texts =
      "<new-player><ok label=\"OK\"/><cancel label=\"Cancel\"/>"
      "<refused-character>Not that one.</refused-character><name-limit>At most %count%.</name-limit></new-player>";
  content.resources = "<Resources id=\"root/new-player\">" + font_resource("root/text-buttons/menu/font") +
                      font_resource("root/new-player/edit/font") + "</Resources>";
  return content;
}

class NewPlayerScreenTest : public OwnScreenTest {
 protected:
  void Open(bool cancel_allowed) {
    StartWith(new_player_content());
    AddProfiles({"Ann", " Cid "});
    card = corva::tidewell::gui::create_new_player_screen(screens(), cancel_allowed);
    card->set_name_handler([this](const std::string& name) { reported.push_back(name); });
    ShowModal(card);
  }
  bool OkEnabled() const { return card->ok_button().is_enabled(); }
  void Clear() {
    while (!card->edit().text().empty()) Press(platform::VK_BACK);
  }

  std::shared_ptr<NewPlayerScreen> card;
  std::vector<std::string> reported;
};

TEST_F(NewPlayerScreenTest, WithoutCancelTheOkButtonStandsAloneAndEscapeDoesNothing) {
  Open(false);
  EXPECT_FALSE(card->cancel_button().is_visible());
  // In the middle of the card, at its height.
  const int width = card->ok_button().dimensions().width;
  EXPECT_EQ(card->ok_button().position().x, (400 - width) / 2);
  EXPECT_EQ(card->ok_button().position().y, 200);
  EXPECT_FALSE(OkEnabled());
  Press(platform::VK_ESCAPE);
  EXPECT_TRUE(reported.empty());
}

TEST_F(NewPlayerScreenTest, EscapeAndCancelHandTheEmptyNameWhenCancelIsAllowed) {
  Open(true);
  EXPECT_TRUE(card->cancel_button().is_visible());
  EXPECT_EQ(card->ok_button().position().x, 50);
  Press(platform::VK_ESCAPE);
  ClickOn(card->cancel_button());
  EXPECT_EQ(reported, (std::vector<std::string>{"", ""}));
}

// The name checks enable ok, and Enter passes the same checks: an empty or
// taken name never reaches the handler (it would make a nameless profile or
// log into another player's campaign). Names are taken without the blanks
// at their ends, and compared so with the stored ones.
TEST_F(NewPlayerScreenTest, OnlyANewNameThatFitsIsAccepted) {
  Open(false);
  struct Case {
    const wchar_t* typed;
    bool accepted;
    const char* name;  // what the handler receives
  };
  const Case cases[] = {
      {L"", false, ""},      {L"Ann", false, ""},                 // taken
      {L"ann", true, "ann"},                                      // letter case makes another name
      {L"Bob", true, "Bob"}, {L"Christopher", true, "Christop"},  // the field keeps max_chars
      {L"  Bob  ", true, "Bob"},  {L"   ", false, ""},              // blank
      {L" Ann", false, ""},       {L"Cid", false, ""},             // shown as a stored name is shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed " << corva::narrow_string(c.typed));
    Clear();
    Type(c.typed);
    Tick();
    Tick();  // the field's change is polled in the update after it
    EXPECT_EQ(OkEnabled(), c.accepted);
    reported.clear();
    Press(platform::VK_RETURN);
    EXPECT_EQ(reported, c.accepted ? std::vector<std::string>{c.name} : std::vector<std::string>{});
  }
}

// The line under the field says for a few seconds that a typed character
// cannot be used (the code page lacks it), typing on or not, and while the
// field is full that the name is at its limit.
TEST_F(NewPlayerScreenTest, TheLineUnderTheFieldSaysWhyTypingDidNothing) {
  Open(true);
  EXPECT_EQ(card->notice(), L"");
  Type(L"Bo\u0141");  // "Ł": neither windows-1252 nor windows-1251 holds it
  Tick();
  EXPECT_EQ(card->notice(), L"Not that one.");
  Type(L"b");
  RunFor(4000);
  EXPECT_EQ(card->notice(), L"Not that one.") << "still there to be read";
  RunFor(1200);
  EXPECT_EQ(card->notice(), L"");
  Type(L"bbbbbbb");
  Tick();
  Tick();
  EXPECT_EQ(card->edit().text(), L"Bobbbbbb");
  EXPECT_EQ(card->notice(), L"At most 8.");
  Press(platform::VK_BACK);
  Tick();
  EXPECT_EQ(card->notice(), L"");
}

TEST_F(NewPlayerScreenTest, EnterBeforeTheChangeIsPolledStillChecksTheName) {
  Open(true);
  Type(L"Bob");
  Tick();
  Tick();
  ASSERT_TRUE(OkEnabled());
  Clear();
  Type(L"Ann");
  Key(platform::VK_RETURN);  // in the same update as the typing
  Tick();
  EXPECT_TRUE(reported.empty());
  Clear();
  Tick();
  Tick();
  EXPECT_FALSE(OkEnabled()) << "clearing the field disables ok again";
}

TEST_F(NewPlayerScreenTest, TheOkButtonAcceptsAsEnterDoes) {
  Open(true);
  Type(L"Cleo");
  Tick();
  Tick();
  ClickOn(card->ok_button());
  EXPECT_EQ(reported, std::vector<std::string>{"Cleo"});
}

TEST_F(NewPlayerScreenTest, AnEditFieldWithoutMaxCharsIsAContentError) {
  StartWith(new_player_content(""));
  EXPECT_ANY_THROW(corva::tidewell::gui::create_new_player_screen(screens(), true));
}

}  // namespace
}  // namespace screens_test
