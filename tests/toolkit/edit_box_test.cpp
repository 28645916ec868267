// Skinned edit boxes: what the skin dresses them with, change notification
// polled by the update, their ids and vetoes through the shared listener,
// and their drawing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/kite/screens/EditBox.hpp"
#include "corva/string_conversions.hpp"
#include "platform/clipboard.hpp"
#include "platform/code_page.hpp"
#include "platform/window_messages.hpp"
#include "toolkit/skinned_widget_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Kite::Color;
using Kite::EditWidget;

constexpr int VK_BACK = 8;

class EditBoxes : public SkinnedWidgetsTest {
 protected:
  EditBoxes() {
    host.language.set("ui/name", "position", "20 30");
    host.language.set("ui/name", "dimensions", "80 16");
    host.language.fonts["ui/name/font"] = &font;
    host.language.set("ui/name/background", "color", "10 20 30");
    host.language.set("ui/name/border", "color", "40 50 60 70");
    host.language.set("ui/name/text", "color", "200 210 220");
    host.language.set("ui/name/hilite", "color", "1 2 3");
    host.language.set("ui/name/hilite_text", "color", "4 5 6");
  }

  std::unique_ptr<Kite::MemoryImage> background = display_test::MakeImage(80, 16, Argb(255, 0, 90, 160));
};

TEST_F(EditBoxes, SkinPlacesAndColoursTheBoxAndABackgroundImageKeepsTheFrameTransparent) {
  const struct {
    bool with_image;
    Color background;
    Color border;
  } cases[] = {{false, Color(10, 20, 30), Color(40, 50, 60, 70)}, {true, Color(0, 0, 0, 0), Color(0, 0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.with_image);
    if (c.with_image) host.language.images["ui/name"] = background.get();
    EditBox box(container(), "ui/name");
    EXPECT_EQ(box.GetRect(), Kite::Rect(20, 30, 80, 16));
    EXPECT_TRUE(container().HasWidget(&box));
    EXPECT_EQ(box.GetColor(EditWidget::ColorBackground), c.background);
    EXPECT_EQ(box.GetColor(EditWidget::ColorOutline), c.border);
    EXPECT_EQ(box.GetColor(EditWidget::ColorText), Color(200, 210, 220));
    EXPECT_EQ(box.GetColor(EditWidget::ColorSelection), Color(1, 2, 3));
    EXPECT_EQ(box.GetColor(EditWidget::ColorSelectedText), Color(4, 5, 6));
    ASSERT_NE(box.font, nullptr);
    EXPECT_NE(box.font.get(), &font) << "the box keeps its own copy of the skin's font";
  }
}

TEST_F(EditBoxes, ASkinWithoutValuesLeavesTheEngineLookAndABoxLeavesItsContainerWhenDestroyed) {
  EditWidget plain(0, nullptr);
  {
    EditBox box(container(), "ui/empty");
    EXPECT_EQ(box.font, nullptr);
    EXPECT_EQ(box.GetColor(EditWidget::ColorText), plain.GetColor(EditWidget::ColorText));
    EXPECT_EQ(box.GetColor(EditWidget::ColorBackground), Color(0, 0, 0, 0));
    EXPECT_TRUE(container().HasWidget(&box));
  }
  EXPECT_TRUE(container().children.empty());
}

TEST_F(EditBoxes, TypingCallsTheChangeHandlerOnceInTheNextUpdate) {
  EditBox box(container(), "ui/name");
  int changes = 0;
  box.set_on_change([&] { ++changes; });
  box.set_focus();
  Type(L"a");
  EXPECT_EQ(box.text(), L"a");
  EXPECT_EQ(changes, 0) << "noticed only by the update";
  UpdateWidgets();
  UpdateWidgets();
  EXPECT_EQ(changes, 1);
  box.SetText(L"a", true);
  UpdateWidgets();
  EXPECT_EQ(changes, 1) << "the same text again is no change";
  Input(platform::WM_KEYDOWN, VK_BACK);
  UpdateWidgets();
  EXPECT_EQ(box.text(), L"");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditBoxes, TheCharacterLimitHolds) {
  EditBox box(container(), "ui/name");
  box.set_max_chars(3);
  box.set_focus();
  Type(L"abcd");
  EXPECT_EQ(box.text(), L"abc");
}

// The units a wide window delivers for "Zoé🌴Жора Müß" (the emoji as its two
// surrogates): a box keeps the characters of the ANSI code page in use as
// they were typed and refuses the others, so that the text narrows without a
// "?".
TEST_F(EditBoxes, KeepsTheCharactersOfTheAnsiCodePageAndRefusesTheOthers) {
  const struct {
    unsigned code_page;
    std::wstring kept;
  } cases[] = {{1252, L"Zo\u00E9 M\u00FC\u00DF"}, {1251, L"Zo\u0416\u043E\u0440\u0430 M"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    platform::use_ansi_code_page(c.code_page);
    EditBox box(container(), "ui/name");
    box.set_focus();
    Type(L"Zo\u00E9\xD83C\xDF34\u0416\u043E\u0440\u0430 M\u00FC\u00DF");
    EXPECT_EQ(box.text(), c.kept);
  }
  platform::use_ansi_code_page(platform::ansi_code_page);
}

// Refuses Backspace, and digits beside what the code page lacks.
class DigitlessBox : public EditBox {
 public:
  using EditBox::EditBox;
  bool allow_key(int key) override { return key != VK_BACK; }
  bool allow_char(wchar_t c) override { return (c < L'0' || c > L'9') && EditBox::allow_char(c); }
};

// A key that brings a refused character is reported once it has been
// handled, typed or pasted: also an emoji's halves, which the font cannot
// show. Kept characters, keys and the character limit are no refusal.
TEST_F(EditBoxes, ReportsEachKeyThatBroughtARefusedCharacter) {
  platform::use_ansi_code_page(1252);
  DigitlessBox box(container(), "ui/name");
  box.set_max_chars(6);
  std::vector<std::wstring> reports;  // the text at each report
  box.set_on_refused([&] { reports.push_back(box.text()); });
  box.set_focus();
  const struct {
    const wchar_t* typed;
    std::vector<std::wstring> reported;
  } steps[] = {
      {L"Zo\u00E9", {}},
      {L"\u0416", {L"Zo\u00E9"}},
      {L"\xD83C\xDF34", {L"Zo\u00E9", L"Zo\u00E9"}},
      {L"7", {L"Zo\u00E9"}},
      {L"\x1A\x1A", {}},  // undo and redo are keys
      {L"abcd", {}},      // the limit stops the last one
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(corva::narrow_string(step.typed));
    reports.clear();
    Type(step.typed);
    EXPECT_EQ(reports, step.reported);
  }
  EXPECT_EQ(box.text(), L"Zo\u00E9abc");

  ASSERT_TRUE(platform::set_clipboard_text("1x"));
  box.SetText(L"", true);
  reports.clear();
  Type(L"\x16");  // Ctrl+V
  EXPECT_EQ(box.text(), L"x");
  EXPECT_EQ(reports, std::vector<std::wstring>{L"x"}) << "a paste is one key";
  platform::use_ansi_code_page(platform::ansi_code_page);
}

TEST_F(EditBoxes, IdsFollowOneAnotherAndTheListenerStillFindsABoxAfterAnotherIsGone) {
  auto first = std::make_unique<EditBox>(container(), "ui/name");
  DigitlessBox second(container(), "ui/name");
  EXPECT_EQ(second.id, first->id + 1);
  first.reset();
  EXPECT_EQ(second.id, EditBox(container()).id - 1);

  second.set_focus();
  Type(L"a1b");
  Input(platform::WM_KEYDOWN, VK_BACK);
  EXPECT_EQ(second.text(), L"ab") << "its vetoes reach the edit widget by its id";
}

TEST_F(EditBoxes, DrawsItsBackgroundImageUnderTheText) {
  host.language.images["ui/name"] = background.get();
  EditBox pictured(container(), "ui/name");
  pictured.SetText(L"abc", true);
  host.language.images.erase("ui/name");
  host.language.set("ui/name", "position", "20 70");
  EditBox coloured(container(), "ui/name");
  coloured.SetText(L"de", true);
  EXPECT_EQ(DrawAndCompare("edit_boxes"), "");
}

}  // namespace
