/*
 * Types, selects, copies and pastes in a focused text field and checks its text, cursor and
 * anchor. Keys and characters are separate inputs: keys move the cursor or delete, while
 * characters insert text or, as control codes, run undo and clipboard commands. A selection lies
 * between anchor and cursor, with anchor -1 meaning none, and some tests set both fields directly
 * instead of selecting by input.
 */
#include <gtest/gtest.h>

#include "engine/EditListener.hpp"
#include "engine/EditWidget.hpp"
#include "platform/clipboard.hpp"
#include "platform/window_messages.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;
using platform::VK_CONTROL;
using platform::VK_SHIFT;

constexpr int VK_BACK = 8, VK_LEFT = 37, VK_RIGHT = 39;

// Refuses at two levels: a single character '#', and any text that would contain '!'. The last
// text confirmed with Return is kept in entered.
class Veto : public EditListener {
 public:
  bool AllowText(int, const std::wstring& text) override { return text.find(L'!') == std::wstring::npos; }
  bool AllowChar(int, wchar_t c) override { return c != L'#'; }
  void EditTextEntered(int, const std::wstring& text) override { entered = text; }
  std::wstring entered;
};

class EditTest : public WidgetsTest {
 protected:
  EditTest() {
    edit.Resize(10, 10, 120, 20);
    manager().AddWidget(&edit);
    // Without the focus, the simulated keys and characters would not reach the field.
    manager().SetFocus(&edit);
  }
  // Takes the control codes that Ctrl combinations produce, such as 0x1A for Ctrl+Z. Ctrl is
  // released at the end because later arrow keys would otherwise jump by words.
  void WithCtrl(const std::wstring& characters) {
    PressKey(VK_CONTROL);
    Type(characters);
    ReleaseKey(VK_CONTROL);
  }
  void Key(int key, int times = 1) {
    for (int i = 0; i < times; ++i) PressKey(key);
  }
  Veto listener;
  EditWidget edit{5, &listener};
};

TEST_F(EditTest, OneUndoTakesBackARunOfTypingAndASecondRedoesIt) {
  edit.SetText(L"xy", false);
  // SetText leaves the whole text selected here, so End is needed to make the typing append
  // instead of replace.
  Key(platform::VK_END);
  Type(L"abc");
  EXPECT_EQ(edit.text, L"xyabc");
  WithCtrl(L"\x1a");
  EXPECT_EQ(edit.text, L"xy");
  WithCtrl(L"\x1a");
  EXPECT_EQ(edit.text, L"xyabc");
}

// In "ab cd" the second word starts at 3, which both jumps reach: right from 0 and left from 5. A
// plain Left then collapses the selection 1 to 3 onto its left end.
TEST_F(EditTest, WordJumpsAndShiftSelection) {
  edit.SetText(L"ab cd", true);
  Key(platform::VK_HOME);
  PressKey(VK_CONTROL);
  Key(VK_RIGHT);
  EXPECT_EQ(edit.cursor, 3);
  Key(platform::VK_END);
  Key(VK_LEFT);
  EXPECT_EQ(edit.cursor, 3);
  ReleaseKey(VK_CONTROL);
  Key(platform::VK_HOME);
  Key(VK_RIGHT);
  PressKey(VK_SHIFT);
  Key(VK_RIGHT, 2);
  ReleaseKey(VK_SHIFT);
  EXPECT_EQ(std::pair(edit.anchor, edit.cursor), std::pair(1, 3));
  Key(VK_LEFT);
  EXPECT_EQ(std::pair(edit.anchor, edit.cursor), std::pair(-1, 1));
  Key(platform::VK_HOME);
  Key(VK_BACK);  // nothing before the start
  EXPECT_EQ(edit.text, L"ab cd");
  EXPECT_EQ(edit.cursor, 0);
}

TEST_F(EditTest, SetTextSelectsAllAndTypingReplacesIt) {
  edit.SetText(L"old", false);
  Type(L"n");
  EXPECT_EQ(edit.text, L"n");
}

TEST_F(EditTest, LettersArriveAsCharactersNotAsKeys) {
  PressKey('Q');
  EXPECT_EQ(edit.text, L"");
  Type(L"q");
  EXPECT_EQ(edit.text, L"q");
}

TEST_F(EditTest, TheListenerVetoesCharactersAndTextsAndHearsReturn) {
  // The '!' is refused on its own, so the 'c' typed after it still gets in.
  Type(L"a#b!c");
  EXPECT_EQ(edit.text, L"abc");
  Key(platform::VK_RETURN);
  EXPECT_EQ(listener.entered, L"abc");
}

TEST_F(EditTest, TheClipboardCarriesCyrillicTextThroughTheAnsiCodePage) {
  edit.SetText(L"Привет world", false);
  edit.anchor = 0;
  edit.cursor = 6;
  WithCtrl(L"\x03");  // copy
  std::string ansi;
  ASSERT_TRUE(platform::clipboard_text(ansi));
  // These are the six letters in Windows-1251, one byte each; the paste below must decode them
  // back to the same text.
  EXPECT_EQ(ansi, "\xCF\xF0\xE8\xE2\xE5\xF2");
  WithCtrl(L"\x18");  // cut
  EXPECT_EQ(edit.text, L" world");
  Key(platform::VK_END);
  WithCtrl(L"\x16");  // paste
  EXPECT_EQ(edit.text, L" worldПривет");
}

TEST_F(EditTest, PastingStopsAtALineBreakAndKeepsTheCharacterLimit) {
  ASSERT_TRUE(platform::set_clipboard_text("12345678\r\nnext"));
  edit.maxChars = 5;
  WithCtrl(L"\x16");
  EXPECT_EQ(edit.text, L"12345");
  // A limit of -1 means no limit, so now only the line break ends the paste, after eight
  // characters.
  edit.maxChars = -1;
  edit.SetText(L"", true);
  WithCtrl(L"\x16");
  EXPECT_EQ(edit.text, L"12345678");
}

TEST_F(EditTest, APasswordShowsAndCopiesOnlyTheMask) {
  edit.passwordChar = L'*';
  Type(L"secret");
  EXPECT_EQ(edit.GetDisplayText(), L"******");
  // The cursor is at 6 after typing, so anchor 0 selects the whole password.
  edit.anchor = 0;
  WithCtrl(L"\x03");
  std::string ansi;
  ASSERT_TRUE(platform::clipboard_text(ansi));
  EXPECT_EQ(ansi, "******");
}

// The click at x 40 is 26 pixels into the text, inside the fifth character, so the word from 3 to
// 5 is selected.
TEST_F(EditTest, ADoubleClickSelectsTheWordAndTheReleaseKeepsIt) {
  edit.SetText(L"ab cd", true);
  // Test font: 6 pixels a character, text from x 4 inside the field.
  Press(10 + 4 + 6 * 3 + 8, 15, ClickLeftDouble);
  Release(10 + 4 + 6 * 3 + 8, 15);
  EXPECT_EQ(std::pair(edit.anchor, edit.cursor), std::pair(3, 5));
}

TEST_F(EditTest, APixelLimitDropsWhatDoesNotFit) {
  // Three characters take 18 pixels; a fourth would need 24 and is dropped, as are those after it.
  edit.maxPixels = 20;  // three characters of 6 pixels
  Type(L"abcdef");
  EXPECT_EQ(edit.text, L"abc");
}

TEST_F(EditTest, ANarrowFieldScrollsToItsLastCharacterAndStops) {
  edit.Resize(10, 10, 12, 20);  // 4 pixels for text: narrower than a character
  Type(L"abcdef");
  EXPECT_EQ(edit.text, L"abcdef");
  // Not even one character fits, so scrolling until the cursor is visible could never succeed; it
  // has to stop at index 5, the last of the six.
  EXPECT_EQ(edit.leftPosition, 5);
}

TEST_F(EditTest, TheFieldDrawsItsTextSelectionAndCursor) {
  edit.SetText(L"Hello there", true);
  edit.anchor = 2;
  edit.cursor = 7;
  EXPECT_EQ(DrawAndCompare("edit_selection"), "");
}

}  // namespace
}  // namespace widget_test
