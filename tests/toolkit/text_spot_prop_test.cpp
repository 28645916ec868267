// Texts bound to properties: the look read from the language and common
// properties and following their edits, the text from the language
// document, gradual appearance, a change of text id, and the developer's
// in-place editing with its caret, history and clipboard.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "corva/kite/ValueSelecterRegistry.hpp"
#include "corva/kite/properties/StringListPropertyValueSelecter.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Graphics.hpp"
#include "platform/clipboard.hpp"
#include "toolkit/text_editing_support.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Drawn = display_test::TestFont::Drawn;

constexpr const char* lang_manager = lang_property_manager_id;
constexpr const char* common_manager = common_property_manager_id;
// Bit flags: Strike tests each with &, so a stroke can carry both at once as ctrl | shift.
constexpr int ctrl = 1, shift = 2;

// Puts a 160 by 120 root screen on the system and supplies one font and one text. Property files
// are left to the test, because the texts built here read their look from them.
class TextSpotProps : public ToolkitTest {
 protected:
  // The base constructor has already made the system, so root can be built on it and pushed here.
  // Font and text are entered under the names that the tests' property files and Make use.
  TextSpotProps() {
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    system->calculate();
    host.language.fonts["plain"] = &font;
    host.language.texts["menu/title"] = L"Hello";
  }

  // The property files must be loaded before this is called, so the tests declare them first.
  // Locals go in reverse order, which also means the text is destroyed while its properties still
  // exist.
  std::unique_ptr<TextSpotProp> Make(const std::string& text_id = "menu/title") {
    return std::make_unique<TextSpotProp>(&root.control(), "root/info/title", text_id, common_manager, lang_manager);
  }

  // Clears the font's record first, so the result holds the strings of this one drawing and
  // nothing from earlier calls.
  std::vector<Drawn> Draw(TextSpotProp& text) {
    font.drawn.clear();
    Kite::Graphics g(screen.get());
    text.spot().draw(&g);
    return font.drawn;
  }

  // Looking up an unknown id with [] creates an empty entry, so a test that asks whether an entry
  // exists has to count it before calling this.
  std::wstring& Stored(const std::string& id = "menu/title") { return host.language.texts[id]; }

  JournalScreen root{*system, "R", journal};
  display_test::TestFont font;
};

TEST_F(TextSpotProps, TheLookComesFromBothPropertyFilesAndFollowsEdits) {
  // The first body goes to the language properties and the second to the common ones: font, colour
  // and text alignment vary by language, position and size do not.
  PropertyFiles files("<info><title font=\"plain\" color=\"10; 20; 30\" align=\"center\"/></info>",
                      "<info><title position=\"5; 6\" dimensions=\"70; 30\" rect_alignment_ver=\"bottom\"/></info>");
  auto text = Make();
  EXPECT_EQ(text->spot().font(), &font);
  EXPECT_EQ(text->spot().position(), corva::math::Point2<int>(5, 6));
  EXPECT_EQ(text->spot().dimensions(), corva::math::Dimensions2<int>(70, 30));
  // "Hello" is 30 wide and 11 high: centred in 70, at the bottom of 30 (6 + 8 + 19).
  EXPECT_EQ(Draw(*text), (std::vector<Drawn>{{L"Hello", 25, 33, Argb(255, 10, 20, 30)}}));

  // The order of the rows matters. After "right" puts the line at 5 + 70 - 30 = 45, the empty and
  // unknown values must keep that 45, which could not be told from a reset if they followed
  // "left".
  const struct {
    std::string align;
    int x;
  } aligns[] = {{"right", 45}, {"", 45}, {"middle", 45}, {"left", 5}, {"center", 25}};
  for (const auto& a : aligns) {
    SCOPED_TRACE("align " + a.align);
    files.edit(lang_manager, "root/info/title", "align", a.align);
    EXPECT_EQ(Draw(*text).at(0).x, a.x) << "other texts leave the alignment";
  }
  // With the line aligned left, its shift comes from the block alignment alone: 70 - 30 = 40
  // across and no shift down, so y is just the font's 8. The fourth colour number is alpha; the
  // three-part colour above got 255.
  files.edit(lang_manager, "root/info/title", "align", "left");
  files.edit(common_manager, "root/info/title", "rect_alignment_hor", "right");
  files.edit(common_manager, "root/info/title", "rect_alignment_ver", "top");
  files.edit(common_manager, "root/info/title", "position", "0; 0");
  files.edit(lang_manager, "root/info/title", "color", "1; 2; 3; 4");
  EXPECT_EQ(Draw(*text), (std::vector<Drawn>{{L"Hello", 40, 8, Argb(4, 1, 2, 3)}}));
}

TEST_F(TextSpotProps, AFreshGroupAndAMissingTextGetTheirDefaults) {
  // The file has no group for this text, so the values read below were put there when the text was
  // made.
  PropertyFiles files("");
  auto text = Make("menu/missing");
  EXPECT_EQ(files.value(common_manager, "root/info/title", "dimensions"), "50; 50");
  EXPECT_EQ(files.value(lang_manager, "root/info/title", "align"), "left");
  EXPECT_EQ(files.value(lang_manager, "root/info/title", "color"), "0; 0; 0; 255");
  // Counted before Stored is called, since that call would create the entry itself.
  ASSERT_EQ(host.language.texts.count("menu/missing"), 1U) << "the entry is created";
  EXPECT_EQ(Stored("menu/missing"), L"");
  EXPECT_EQ(text->spot().font(), nullptr);
}

TEST_F(TextSpotProps, FontsComeFromResourcesThenFromFiles) {
  auto file_font = std::make_shared<display_test::TestFont>();
  host.language.font_files["fonts/small.fnt"] = file_font;
  // The fixture enters just "plain" among the font resources, so this name is found only by going
  // on to the font files.
  PropertyFiles files("<info><title font=\"fonts/small.fnt\"/></info>");
  auto text = Make();
  EXPECT_EQ(text->spot().font(), file_font.get());
  file_font.reset();
  EXPECT_NE(text->spot().font()->StringWidth(L"ab"), 0) << "the loader keeps the file font alive";
  files.edit(lang_manager, "root/info/title", "font", "no such font");
  EXPECT_NE(text->spot().font(), &font) << "an unknown name leaves the font";
  files.edit(lang_manager, "root/info/title", "font", "plain");
  EXPECT_EQ(text->spot().font(), &font);
}

// The times are sums of powers of two, which floats hold exactly, so the boundary at precisely one
// step can be tested without rounding.
TEST_F(TextSpotProps, TextAppearsStepByStepAndAStepEndsOnlyAfterItsTime) {
  PropertyFiles files("<info><title chars_per_time=\"2\" time_appear=\"0.25\"/></info>");
  auto text = Make();
  TextSpot& spot = text->spot();
  // Two whole steps of 0.25 fit into 0.625 and show 2 * 2 = 4 characters. The 0.125 left over is
  // half a step, hence the factor 0.5 for the next two.
  text->update(0.625f);
  EXPECT_EQ(text->shown_count(), 4);
  EXPECT_EQ(spot.shown_chars(), 4);
  EXPECT_EQ(spot.appearing_chars(), 2);
  EXPECT_FLOAT_EQ(spot.appearing_alpha_factor(), 0.5f);
  // 0.125 + 0.125 is exactly 0.25: the step is full but not exceeded, so the factor reaches 1
  // while the count stays at 4.
  text->update(0.125f);
  EXPECT_EQ(spot.shown_chars(), 4) << "exactly one step's time does not end the step";
  EXPECT_FLOAT_EQ(spot.appearing_alpha_factor(), 1.0f);
  EXPECT_FALSE(text->is_complete());
  // Now 0.3125 exceeds the step, which ends and leaves 0.0625, a quarter of the next one. The
  // count goes up by whole steps, so it reaches 6 for a text of 5 characters, and the text is
  // complete.
  text->update(0.0625f);
  EXPECT_EQ(spot.shown_chars(), 6);
  EXPECT_FLOAT_EQ(spot.appearing_alpha_factor(), 0.25f);
  EXPECT_TRUE(text->is_complete());

  files.edit(lang_manager, "root/info/title", "time_appear", "0");
  text->update(1.0f);
  EXPECT_EQ(spot.shown_chars(), 6) << "turned off, the counts stay as the last step left them";
  EXPECT_EQ(text->time_appear(), 0.0f);
  EXPECT_EQ(text->chars_per_time(), 2);
}

TEST_F(TextSpotProps, StepTimesThatCouldNeverEndAStepShowTheText) {
  const struct {
    // Zero and negative times show the 5 characters of "Hello" at once. With 1e-9, a second holds
    // a billion steps of 3 characters, more than an int can count, so the count stops at the
    // largest int. Taking 1e-9 from 1.0 in floats also leaves 1.0, so a loop that subtracts step
    // by step would not end.
    const char* time;
    int shown;
  } cases[] = {{"0", 5}, {"-0.5", 5}, {"1e-9", 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    PropertyFiles files(std::string("<info><title chars_per_time=\"3\" time_appear=\"") + c.time + "\"/></info>");
    auto text = Make();
    text->update(1.0f);  // must return
    EXPECT_EQ(text->spot().shown_chars(), c.shown);
  }
}

TEST_F(TextSpotProps, ANewTextIdShowsItsTextAndRestartsTheAppearance) {
  host.language.texts["menu/other"] = L"Bye";
  PropertyFiles files("<info><title chars_per_time=\"1\" time_appear=\"0.1\"/></info>");
  auto text = Make();
  // 0.35 lies midway between three and four steps of 0.1, so the rounding of 0.1 in floats cannot
  // change the count.
  text->update(0.35f);
  EXPECT_EQ(text->shown_count(), 3);
  // The counts must be back at 0 right after the call, without waiting for an update; otherwise
  // three characters of the new text would show at once.
  text->set_text_id("menu/other");
  EXPECT_EQ(text->text_id(), "menu/other");
  EXPECT_EQ(text->spot().text(), L"Bye");
  EXPECT_EQ(text->shown_count(), 0);
  EXPECT_EQ(text->spot().shown_chars(), 0);
}

TEST_F(TextSpotProps, TheRectangleHolderSitsInItsOwnersScreen) {
  // Made before the text, so that the editor exists when the text's holder registers, and
  // destroyed after it.
  InPlaceTextEditing editing;
  PropertyFiles files("", "<info><title position=\"5; 6\"/></info>");
  // Moves the owner off the origin to tell the two coordinate systems apart: the text stays at (5,
  // 6) in its owner, while the holder reports 10 + 5 and 20 + 6 on the screen.
  root.control().set_position({10, 20});
  auto text = Make();
  RectanglePropertyHolderBase& holder = text->rect_holder();
  const auto& holders = editing.editor.holders();
  EXPECT_NE(std::find(holders.begin(), holders.end(), &holder), holders.end());
  EXPECT_EQ(holder.screen_position(), corva::math::Point2<int>(15, 26));
  EXPECT_TRUE(holder.is_selectable());
  // Setting the position takes the owner's coordinates, not the screen's, and is written through
  // to the common property.
  holder.set_position({30, 40});
  EXPECT_EQ(text->spot().position(), corva::math::Point2<int>(30, 40));
  EXPECT_EQ(files.value(common_manager, "root/info/title", "position"), "30; 40");
  text.reset();
  EXPECT_TRUE(editing.editor.holders().empty()) << "the holder leaves the editor with its text";
}

TEST_F(TextSpotProps, ChoosersAreOfferedWhileThePropertyWindowIsSetUp) {
  // The registry and the font chooser have to be in place before the text is made, since making it
  // is what enters the choosers.
  create_value_selecter_registry();
  auto fonts = std::make_shared<corva::properties::StringListPropertyValueSelecter>(std::vector<std::string>{"plain"});
  TextSpotProp::set_font_chooser(fonts);
  PropertyFiles files("");
  auto text = Make();
  ValueSelecterRegistry& choosers = *value_selecter_registry();
  EXPECT_EQ(choosers.find("root/info/title", "font"), fonts);
  ASSERT_NE(choosers.find("root/info/title", "rect_alignment_ver"), nullptr);
  EXPECT_STREQ(choosers.find("root/info/title", "rect_alignment_ver")->value_name(2), "bottom");
  EXPECT_STREQ(choosers.find("root/info/title", "align")->value_name(1), "center");
  // The align chooser has three values, 0 to 2; an index past the last gives null.
  EXPECT_EQ(choosers.find("root/info/title", "align")->value_name(3), nullptr);
  // The font chooser is set on the class and the registry is global, so both would carry over into
  // later tests if they were not emptied here.
  TextSpotProp::set_font_chooser(nullptr);
  choosers.clear();
}

// Key events as the visual editor hands them on: a key code or a character,
// with the modifiers held.
struct Stroke {
  int key = 0;
  // Decides the kind of stroke: anything but zero is sent as a character and the key code is
  // ignored.
  wchar_t character = 0;
  int modifiers = 0;
};

Stroke Key(int key, int modifiers = 0) { return {key, 0, modifiers}; }
Stroke Char(wchar_t c, int modifiers = 0) { return {0, c, modifiers}; }

// Windows virtual-key codes. Letter keys are given as character constants in the same field.
constexpr int backspace = 0x08, enter = 0x0D, end = 0x23, home = 0x24, left = 0x25, right = 0x27, del = 0x2E;

class InPlaceEditing : public TextSpotProps {
 protected:
  // Sends the strokes in order. A character event is told only about ctrl, a key event about ctrl
  // and shift.
  void Strike(TextSpotProp& text, const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
      if (s.character != 0) {
        text.on_char(s.character, (s.modifiers & ctrl) != 0);
      } else {
        text.on_key_down(s.key, (s.modifiers & ctrl) != 0, (s.modifiers & shift) != 0);
      }
    }
  }

  // A member rather than a local, so the properties are loaded before each test body and outlive
  // the texts made in it.
  PropertyFiles files{"<info><title font=\"plain\"/></info>"};
};

TEST_F(InPlaceEditing, KeysEditTheStoredTextAroundTheCaret) {
  const struct {
    const char* name;
    std::wstring text;
    std::vector<Stroke> strokes;
    // The document's text while the edit is still on, so it includes the caret, which is stored as
    // an underscore. Two left strokes over a, backslash, n, b pass the b and then the
    // two-character break as one, giving a_\nb.
    std::wstring stored;
  } cases[] = {
      {"selecting puts the caret at the end", L"Hello", {}, L"Hello_"},
      {"typed characters go before the caret", L"Hi", {Char('a'), Char('b')}, L"Hiab_"},
      {"backspace and control characters", L"Hi", {Char('a'), Key(backspace), Char(8), Char('z', ctrl)}, L"Hi_"},
      {"backspace takes a line break whole", L"ab\\n", {Key(backspace)}, L"ab_"},
      {"left and right step over a line break", L"a\\nb", {Key(left), Key(left)}, L"a_\\nb"},
      {"right over a line break", L"a\\nb", {Key(left), Key(left), Key(right)}, L"a\\n_b"},
      {"delete takes a line break whole", L"a\\nb", {Key(left), Key(left), Key(del)}, L"a_b"},
      {"left then delete", L"abc", {Key(left), Key(del)}, L"ab_"},
      {"home and end", L"abc", {Key(home), Char('x'), Key(end), Char('y')}, L"xabcy_"},
      {"nothing to delete or pass at the end", L"ab", {Key(del), Key(right)}, L"ab_"},
      {"nothing before the start", L"ab", {Key(home), Key(backspace), Key(left)}, L"_ab"},
      {"enter inserts a line feed", L"ab", {Key(left), Key(enter)}, L"a\n_b"},
      {"undo goes back one edit", L"Hi", {Char('x'), Char('y'), Key('Z', ctrl)}, L"Hix_"},
      {"redo right after an edit restores the text before it", L"Hi", {Char('x'), Key('z', ctrl | shift)}, L"Hi_"},
      {"shift holds back the other keys", L"Hi", {Key(backspace, shift), Key('Z', ctrl | shift)}, L"Hi_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the text is made, and replaces what the previous case left in the document.
    Stored() = c.text;
    auto text = Make();
    text->on_selected();
    text->on_selected();  // a second selection adds no second caret
    Strike(*text, c.strokes);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_TRUE(text->is_editing());
  }
}

TEST_F(InPlaceEditing, TheCaretShowsAndLeavesTheDocumentWithTheEdit) {
  Stored() = L"Hi";
  auto text = Make();
  text->on_selected();
  Strike(*text, {Char('!')});
  EXPECT_EQ(text->spot().text(), L"Hi!_") << "the spot shows the caret";
  // The cursor is the caret's index in the stored text: three characters stand before it. Without
  // an edit it is -1.
  EXPECT_EQ(text->cursor(), 3);
  text->on_deselected();
  EXPECT_EQ(Stored(), L"Hi!");
  EXPECT_EQ(text->spot().text(), L"Hi!");
  EXPECT_EQ(text->cursor(), -1);
  EXPECT_FALSE(text->is_editing());
  text->on_deselected();
  EXPECT_EQ(Stored(), L"Hi!") << "a second deselection takes no character";
  Strike(*text, {Char('x'), Key(backspace)});
  EXPECT_EQ(Stored(), L"Hi!") << "keys do nothing without the caret";

  text->on_selected();
  text->set_text_id("menu/other");
  EXPECT_EQ(Stored(), L"Hi!") << "a new id ends the edit of the old text";
  EXPECT_FALSE(text->is_editing());
  // This edit is on the new id, whose text is empty, so the caret would be its sole character if
  // destroying the text left it behind.
  text->on_selected();
  text.reset();
  EXPECT_EQ(Stored("menu/other"), L"") << "and so does the end of the text";
}

TEST_F(InPlaceEditing, PasteInsertsTheClipboardsText) {
  Stored() = L"ab";
  auto text = Make();
  ASSERT_TRUE(platform::set_clipboard_text("xy"));
  Strike(*text, {Key('V', ctrl)});
  EXPECT_EQ(Stored(), L"ab") << "nothing is pasted before editing";
  text->on_selected();
  // The left stroke turns ab_ into a_b, and the paste goes in before the caret: axy_b.
  Strike(*text, {Key(left), Key('v', ctrl)});
  EXPECT_EQ(Stored(), L"axy_b");
  Strike(*text, {Key('Z', ctrl)});
  EXPECT_EQ(Stored(), L"ab_") << "a paste is one edit; undo puts the caret at the end";
  // An empty clipboard leaves both the text and the caret as they are.
  ASSERT_TRUE(platform::set_clipboard_text(""));
  Strike(*text, {Key('V', ctrl)});
  EXPECT_EQ(Stored(), L"ab_");
}

}  // namespace
