/*
 * Drives the player list and the two cards it opens, a yes/no question and a name entry, with key
 * presses and mouse clicks, then checks the session, the profiles and the screen stack. A test
 * puts its profiles in place first and calls Open afterwards, because the expected lines and
 * selection follow from what the profiles and session hold at that moment. The helpers that read
 * or click the list go through the screen Open creates, so they need Open to have succeeded.
 */
#include <gtest/gtest.h>

#include "corva/kite/screens/ListBox.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Font.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

using corva::tidewell::gui::MessageBoxScreen;
using corva::tidewell::gui::NewPlayerScreen;
using corva::tidewell::gui::SelectPlayerScreen;

// Layouts go into the language properties, labels into the texts and fonts into the resources. The
// three cards share the centre 512, 384: the list card has 312 + 400 / 2 and 184 + 400 / 2, the
// question 284 + 200 / 2 down.
Content select_player_content() {
  Content content;
  content.language_properties =
      "<select-player position=\"312; 184\" dimensions=\"400; 400\">"
      "<list-box position=\"20; 20\" dimensions=\"360; 280\"/>"
      "<ok position=\"10; 320\" dimensions=\"120; 40\"/><new-player position=\"140; 320\" dimensions=\"120; 40\"/>"
      "<remove-player position=\"270; 320\" dimensions=\"120; 40\"/></select-player>"
      "<new-player position=\"312; 234\" dimensions=\"400; 300\">"
      "<edit position=\"50; 60\" dimensions=\"300; 30\" max_chars=\"16\"/>"
      "<ok position=\"50; 200\" dimensions=\"120; 40\"/><cancel position=\"230; 200\" dimensions=\"120; 40\"/>"
      "</new-player>"
      "<message-box position=\"312; 284\" dimensions=\"400; 200\"><text position=\"20; 20\" dimensions=\"360; 100\"/>"
      "<buttons><button-numbers-2><ok position=\"50; 140\" dimensions=\"120; 40\"/>"
      "<cancel position=\"230; 140\" dimensions=\"120; 40\"/></button-numbers-2></buttons></message-box>";
  // The screen puts the selected player's name in place of %name%, so with Ann selected the
  // question reads "Remove Ann?".
  content.texts =
      "<select-player><ok label=\"Play\"/><new-player label=\"New\"/><remove-player label=\"Remove\"/>"
      "</select-player><confirm-remove-player><text>Remove %name%?</text><ok label=\"Yes\"/>"
      "<cancel label=\"No\"/></confirm-remove-player>";
  const std::string button_font = font_resource("root/text-buttons/menu/font");
  // The list's font sits in a group of its own, Players, although its id begins like the
  // select-player group. The button font is repeated in each of the other three groups.
  content.resources = "<Resources id=\"root/select-player\">" + button_font + "</Resources><Resources id=\"Players\">" +
                      font_resource("root/select-player/list-box/font") +
                      "</Resources><Resources id=\"root/new-player\">" + button_font +
                      font_resource("root/new-player/edit/font") + "</Resources><Resources id=\"root/message-box\">" +
                      button_font + font_resource("root/message-box/text/font") + "</Resources>";
  return content;
}

class SelectPlayerScreenTest : public OwnScreenTest {
 protected:
  void SetUp() override { StartWith(select_player_content()); }

  // The profiles, with the named one as the last logged in.
  void Players(std::initializer_list<const char*> names, const std::string& last_logged) {
    AddProfiles(names);
    // The name is looked up among the profiles, so they have to be added before this. An empty
    // name leaves the session as it is.
    if (!last_logged.empty()) session().set_current_profile(profiles().find(last_logged));
  }
  // Returns void because a gtest ASSERT needs that; a failed one ends this helper and not the
  // calling test.
  void Open() {
    selection = corva::tidewell::gui::create_select_player_screen(screens());
    ShowModal(selection);
    Tick();  // the group loads in the first update, the list appears in the next
    Tick();
    ASSERT_NE(selection->list(), nullptr);
  }
  // Gives the text the list keeps for each line, from top to bottom, narrowed for comparing; an
  // empty list gives an empty vector.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < selection->list()->GetLineCount(); ++i)
      lines.push_back(corva::narrow_string(selection->list()->line_text(i)));
    return lines;
  }
  int Selected() const { return selection->list()->selection(); }
  // An empty string stands for nobody logged in, so the profile is not touched when there is none.
  std::string Current() const { return session().has_current_profile() ? session().current_profile()->name() : ""; }
  // A point in a line of the list, in screen coordinates.
  // (The list's lines start 4 pixels down, one font height each.)
  corva::math::Point2<int> OnLine(int line) const {
    const corva::kite::ListBox& list = *selection->list();
    const int height = list.itemHeight != -1 ? list.itemHeight : list.font->GetHeight();
    return OnWidget(*selection, list, 30, 4 + line * height + height / 2);
  }
  void ClickLine(int line) {
    const auto at = OnLine(line);
    ClickAt(at.x, at.y);
  }
  // Compares addresses, so another screen of the same type does not count.
  bool OnTop(const corva::tidewell::gui::BasicScreen& screen) const { return screens().top_screen() == &screen; }
  // Needs a selected line, since the remove button is disabled without one. The key answers the
  // question: Enter takes Yes, Escape takes No.
  void ClickRemoveAndAnswer(int virtual_key) {
    ClickOn(selection->remove_player_button());
    ASSERT_NE(top<MessageBoxScreen>(), nullptr);
    Press(virtual_key);
    Tick();
  }

  // Empty until Open. The test's own share keeps the screen alive after it has closed and left the
  // stack.
  std::shared_ptr<SelectPlayerScreen> selection;
};

TEST_F(SelectPlayerScreenTest, ListsTheProfilesInOrderWithTheLastLoggedInOneSelected) {
  Players({"Ann", "Bob", "Cleo"}, "Bob");
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", "Bob", "Cleo"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(selection->ok_button().is_enabled());
  EXPECT_TRUE(selection->remove_player_button().is_enabled());
}

// The list shows the name shortened but keeps it whole, so the last player
// is found and selected however long the name.
TEST_F(SelectPlayerScreenTest, ANameTooWideForTheListIsStillSelected) {
  // The list is 360 pixels wide, which leaves 4.5 pixels for each of the 80 letters.
  const std::string wide(80, 'W');
  Players({"Ann", wide.c_str()}, wide);
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", wide}));
  EXPECT_EQ(Selected(), 1);
}

TEST_F(SelectPlayerScreenTest, WhenTheLastLoggedInProfileIsGoneTheFirstLineIsSelected) {
  Players({"Ann", "Bob"}, "Bob");
  // Index 1 is Bob, whom the session was given just before. He has to go before Open, so that the
  // list is built without him.
  profiles().remove_at(1);
  Open();
  EXPECT_EQ(Lines(), std::vector<std::string>{"Ann"});
  EXPECT_EQ(Selected(), 0);
}

TEST_F(SelectPlayerScreenTest, WithoutProfilesNothingIsSelectedAndOkAndRemoveStayDisabled) {
  Open();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Selected(), -1);
  EXPECT_FALSE(selection->ok_button().is_enabled());
  EXPECT_FALSE(selection->remove_player_button().is_enabled());
  // Enter is tried as well because a key could get past a disabled button.
  Press(platform::VK_RETURN);
  EXPECT_TRUE(OnTop(*selection)) << "Enter without a selection logs nobody in";
}

TEST_F(SelectPlayerScreenTest, EnterLogsTheSelectedProfileInAndCloses) {
  Players({"Ann", "Bob"}, "Ann");
  // Players has already made Ann current. After this reset, finding her logged in again can only
  // be the work of Enter.
  session().reset_current_profile();
  Open();
  Press(platform::VK_RETURN);
  EXPECT_EQ(Current(), "Ann");
  EXPECT_TRUE(screens().stack_empty());
}

TEST_F(SelectPlayerScreenTest, AClickSelectsALineAndADoubleClickLogsItIn) {
  Players({"Ann", "Bob", "Cleo"}, "Ann");
  Open();
  ClickLine(2);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(Current(), "Ann") << "a single click only selects";
  const auto second = OnLine(1);
  app->Send(platform::WM_LBUTTONDBLCLK, platform::MK_LBUTTON, platform::make_lparam(second.x, second.y));
  app->Send(platform::WM_LBUTTONUP, 0, platform::make_lparam(second.x, second.y));
  Tick();
  EXPECT_EQ(Current(), "Bob");
  EXPECT_TRUE(screens().stack_empty());
}

TEST_F(SelectPlayerScreenTest, EscapeLeavesWithoutAChange) {
  Players({"Ann", "Bob"}, "Ann");
  Open();
  // Moves the selection off Ann, so a wrong login by Escape would show up as Bob.
  ClickLine(1);
  Press(platform::VK_ESCAPE);
  EXPECT_EQ(Current(), "Ann");
  EXPECT_TRUE(screens().stack_empty());
}

TEST_F(SelectPlayerScreenTest, RemovingTheFirstOfThreeMovesTheLastIntoItsPlace) {
  Players({"Ann", "Bob", "Cleo"}, "Cleo");
  Open();
  ClickLine(0);
  ClickRemoveAndAnswer(platform::VK_RETURN);
  EXPECT_TRUE(OnTop(*selection)) << "the list stays open";
  // The last profile fills the gap and the rest do not shift: without Ann at 0, Cleo goes from 2
  // to 0 and Bob stays at 1.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Cleo", "Bob"}));
  EXPECT_EQ(Selected(), 0) << "the last logged-in profile is selected again";
  EXPECT_EQ(Current(), "Cleo");
}

TEST_F(SelectPlayerScreenTest, ACancelledRemovalKeepsEveryProfile) {
  Players({"Ann", "Bob"}, "Ann");
  Open();
  ClickOn(selection->remove_player_button());
  // The steps of ClickRemoveAndAnswer are written out here because the question has to be read
  // before it is answered.
  ASSERT_NE(top<MessageBoxScreen>(), nullptr);
  EXPECT_EQ(top<MessageBoxScreen>()->text(), L"Remove Ann?") << "the question names the selected player";
  Press(platform::VK_ESCAPE);
  Tick();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", "Bob"}));
}

// The removed profile must not go on being played outside the list, where
// nothing ever saves it; the removal itself is saved at once.
TEST_F(SelectPlayerScreenTest, RemovingTheLoggedInPlayerLogsItOutAndSavesTheRemoval) {
  Players({"Ann", "Bob"}, "Bob");
  Open();
  // No line is clicked first: Bob is logged in, so Open has already selected him.
  ClickRemoveAndAnswer(platform::VK_RETURN);
  EXPECT_FALSE(session().has_current_profile());
  EXPECT_EQ(Lines(), std::vector<std::string>{"Ann"});
  EXPECT_EQ(Selected(), 0);
  // A second Profiles made from the same path shows what was stored, not what the running game
  // holds in memory.
  const corva::tidewell::core::Profiles stored(profiles().path());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.profile_at(0)->name(), "Ann");
}

TEST_F(SelectPlayerScreenTest, ANewPlayerClosesBothCardsAndIsLoggedIn) {
  Players({"Ann"}, "Ann");
  Open();
  ClickOn(selection->new_player_button());
  auto* card = top<NewPlayerScreen>();
  ASSERT_NE(card, nullptr);
  Press(platform::VK_ESCAPE);
  EXPECT_TRUE(OnTop(*selection)) << "a cancelled new player leaves the list open";

  ClickOn(selection->new_player_button());
  // Nothing is clicked before typing, so the edit must have the focus as soon as the card opens.
  Type(L"Dora");
  Press(platform::VK_RETURN);
  Tick();
  EXPECT_TRUE(screens().stack_empty());
  EXPECT_EQ(Current(), "Dora");
  // Ann and Dora; the cancelled first try added nobody.
  EXPECT_EQ(profiles().size(), 2u);
}

}  // namespace
}  // namespace screens_test
