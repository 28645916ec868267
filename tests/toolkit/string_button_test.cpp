// The skinned text button: per-state pictures from its style's fonts and
// colours, its layout properties (alignment, size by content, back image and
// offset, angle, hit testing by mask), the defaults of a bare style, and the
// in-place editing of its label.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/LanguageTextEditing.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/text_editing_support.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Drawn = display_test::TestFont::Drawn;

constexpr const char* lang = lang_property_manager_id;
constexpr const char* style_group = "root/styles/big";
constexpr const char* button_group = "root/menu/play";

// Puts a calculated screen on the stack before any button is built, and prepares the skin so that
// the button's group names its style. The buttons' other properties come from the PropertyFiles
// object that a test creates itself.
class StyledButtons : public ToolkitTest {
 protected:
  StyledButtons() {
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    system->calculate();
    host.language.fonts["plain"] = &plain;
    host.language.fonts["bold"] = &bold;
    host.language.set(button_group, "button_style", style_group);
    host.language.texts["labels/play"] = L"Play";
  }

  // The button's group and the style group, as XML bodies below "root".
  static std::string Properties(const std::string& button, const std::string& style) {
    // The nesting has to match button_group and style_group, because the properties are looked up
    // by these paths.
    return "<menu><play " + button + "/></menu><styles><big " + style + "/></styles>";
  }

  // Create the PropertyFiles before calling this and keep it declared first: the button reads its
  // properties from the registry published there, and locals are destroyed in reverse, so the
  // button goes before the registry does.
  std::unique_ptr<StringButton> Make(const std::string& label_path = "labels/play") {
    return std::make_unique<StringButton>(root.control(), button_group, label_path);
  }

  // Both fonts keep a pointer to this image, so it must be declared before them.
  std::unique_ptr<Kite::MemoryImage> glyph = display_test::MakeImage(5, 7, Argb(255, 255, 255, 255));
  display_test::TestFont plain{glyph.get()};
  display_test::TestFont bold{glyph.get()};
  JournalScreen root{*system, "R", journal};
};

// In the sound path "%state%" is replaced by the name of the state entered, which gives
// "sounds/activated" and "sounds/selected".
const std::string kStyle =
    "normal_font=\"plain\" active_font=\"bold\" normal_color=\"200; 200; 200\" active_color=\"255; 220; 0\" "
    "disabled_color=\"90; 90; 90\" sound_path=\"sounds/%state%\"";

// Four letters of 6 pixels give a width of 24; unlike a string spot, the button adds no margin.
// The active picture is drawn with the bold font at the left edge, on the baseline at 8.
TEST_F(StyledButtons, ALeftAlignedButtonTakesItsLabelsSizeAndRendersEachState) {
  PropertyFiles files(Properties("position=\"10; 10\"", kStyle));
  auto button = Make();
  EXPECT_EQ(button->position(), Control::Point(10, 10));
  EXPECT_EQ(button->dimensions(), Control::Dimensions(24, 11)) << "the label's size";
  EXPECT_EQ(files.value(lang, button_group, "dimensions"), "24; 11") << "written back into the property";
  ASSERT_FALSE(bold.drawn.empty());
  EXPECT_EQ(bold.drawn.back(), (Drawn{L"Play", 0, 8, Argb(255, 255, 220, 0)}));

  // The four pictures, one above the other: normal, active, selected, disabled.
  auto sheet = display_test::MakeImage(24, 44, Argb(255, 0, 0, 60));
  Kite::Graphics g(sheet.get());
  for (int state : {0, 1, 2, 3}) g.DrawImage(button->picture(state), 0, 11 * state);
  EXPECT_EQ(display_test::CompareWithGolden("string_button_states", *sheet, "toolkit"), "");
}

TEST_F(StyledButtons, StateChangesShowTheirPicturesAndPlayTheStylesSounds) {
  PropertyFiles files(Properties("position=\"10; 10\"", kStyle));
  auto button = Make();
  enum Act { move, press, release };
  // The steps build on each other: a press needs the hover before it, and the release is expected
  // to return to the active picture because the cursor is still inside. The button covers x from
  // 10 to 33, so 12 is inside and 100 is outside.
  const struct {
    const char* step;
    Act act;
    int x;
    int state;
  } steps[] = {
      {"hovered", move, 12, BasicButton::state_active},
      {"pressed", press, 12, BasicButton::state_selected},
      {"released inside", release, 12, BasicButton::state_active},
      {"left", move, 100, BasicButton::state_normal},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    if (s.act == move) MoveMouse(s.x, 12);
    if (s.act == press) Press(s.x, 12);
    if (s.act == release) Release(s.x, 12);
    EXPECT_EQ(button->current_picture(), button->picture(s.state));
  }
  EXPECT_THAT(host.sounds, testing::Contains("sounds/activated"));
  EXPECT_THAT(host.sounds, testing::Contains("sounds/selected"));

  button->disable();
  // Point (11, 12) is column 1, row 2 of the button, inside the first letter. The shift takes the
  // red channel, which is 90 in the disabled colour and 200 in the normal one.
  const std::uint32_t drawn = display_test::PixelAt(DrawScreen(), 11, 12);
  EXPECT_NEAR(static_cast<int>((drawn >> 16) & 0xFF), 90, 2) << "disabled draws its own picture";
}

// With nothing but a font in the style, the missing values fall back to defaults, and building the
// button also stores such a default in the style's group, where value() can read it.
TEST_F(StyledButtons, ABareStyleRendersWhiteAndPlaysTheDefaultSounds) {
  PropertyFiles files(Properties("position=\"10; 10\"", "normal_font=\"plain\""));
  auto button = Make();
  EXPECT_EQ(plain.drawn.at(0).color, Argb(255, 255, 255, 255));
  EXPECT_EQ(files.value(lang, style_group, "on_select_scale"), "0.95");
  MoveMouse(12, 12);
  EXPECT_THAT(host.sounds, testing::Contains("data/sounds/buttons/simple_button_activated"));
}

// The label is 24 pixels wide in a button of 60, so it starts at (60 - 24) / 2 = 18.
TEST_F(StyledButtons, ACentredButtonKeepsItsSizeAndCentresItsLabel) {
  PropertyFiles files(Properties("position=\"10; 10\" dimensions=\"60; 20\" align=\"center\"", kStyle));
  auto button = Make();
  EXPECT_EQ(button->dimensions(), Control::Dimensions(60, 20));
  EXPECT_EQ(button->picture(BasicButton::state_normal)->GetWidth(), 60);
  EXPECT_EQ(plain.drawn.at(0), (Drawn{L"Play", 18, 8, Argb(255, 200, 200, 200)}));
  EXPECT_EQ(files.value(lang, button_group, "auto_resize_by_content"), "false");

  // The edit itself builds nothing. Asking for the picture does, so the picture is checked before
  // the dimensions that follow from it.
  files.edit(lang, button_group, "auto_resize_by_content", "true");
  EXPECT_EQ(button->picture(BasicButton::state_normal)->GetWidth(), 24) << "rebuilt on demand";
  EXPECT_EQ(button->dimensions(), Control::Dimensions(24, 11));
}

// The test font at a share of its size: its widths and metrics scaled and
// rounded, as a system font's are.
class ScalableFont : public display_test::TestFont {
 public:
  using TestFont::TestFont;
  // Letters are rounded one by one, as the sum of a text is made of whole pixels: 6 pixels at a
  // scale of 0.8 are 4.8 and become 5.
  int CharWidth(wchar_t c) override { return static_cast<int>(std::lround(TestFont::CharWidth(c) * scale)); }
  // Overridden so that a copy keeps its scale and can be scaled again.
  Kite::Font* Duplicate() override { return new ScalableFont(*this); }
  // The factor applies to this font's current scale, so scaling a scaled font multiplies both.
  // Height and ascent are computed anew from the full-size 11 and 8, which keeps rounding errors
  // from adding up.
  Kite::Font* DuplicateScaled(double factor) override {
    auto* copy = new ScalableFont(*this);
    copy->scale = scale * factor;
    copy->mHeight = static_cast<int>(std::lround(11 * copy->scale));
    copy->mAscent = static_cast<int>(std::lround(8 * copy->scale));
    return copy;
  }
  double scale = 1.0;
};

// A label kept on one line within its margins: whole at the style's size
// while it fits; wider, drawn with the style's fonts scaled down until it
// fits; too wide even at 60 % of their size, cut with "...". A line break
// is a blank. The label stays whole for the next fit.
TEST_F(StyledButtons, ALabelKeptOnOneLineShrinksUntilItFitsThenIsCut) {
  ScalableFont normal{glyph.get()}, active{glyph.get()};
  host.language.fonts["normal"] = &normal;
  host.language.fonts["active"] = &active;
  PropertyFiles files(Properties("position=\"0; 0\" dimensions=\"70; 20\" align=\"center\" one_line=\"true\" "
                                 "one_line_margin=\"5\"",
                                 "normal_font=\"normal\" active_font=\"active\""));
  auto button = Make();
  // The margins leave 70 - 2 * 5 = 60 pixels. Twelve letters fit at 5 pixels each. Each W is 9
  // wide and rounds to 5 at 60 %, so 14 of them still need 70 and the label is cut: nine take 45,
  // and the dots fit in the remaining 15. The last case follows shrunken ones to show that the
  // full-size font comes back.
  const struct {
    const wchar_t* label;
    bool smaller;
    const wchar_t* shown;
  } cases[] = {
      {L"Playground", false, L"Playground"},           // 60 pixels: fits
      {L"Playgrounds!", true, L"Playgrounds!"},        // 72: fits at 5 pixels a letter
      {L"WWWWWWWWWWWWWW", true, L"WWWWWWWWW..."},      // 126: too wide at 60 %
      {L"Play\\nball", false, L"Play ball"},           // a line break is a blank
      {L"Play", false, L"Play"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(corva::narrow_string(c.label));
    button->set_label(c.label);
    // Asking for the picture brings the text spot up to date with the new label, so this has to
    // precede the checks of the spot.
    ASSERT_NE(button->picture(BasicButton::state_active), nullptr);
    TextSpot& spot = button->text_spot();
    EXPECT_EQ(spot.text(), c.shown);
    EXPECT_EQ(spot.font() != &normal, c.smaller);
    EXPECT_EQ(spot.line_count(), 1);
    EXPECT_LE(spot.font()->StringWidth(spot.text()), 60);
  }
  EXPECT_EQ(button->dimensions(), Control::Dimensions(70, 20));
}

// An empty label and an unknown font both leave the button without pictures. Its area still reacts
// to the mouse, because hit testing here goes by the rectangle.
TEST_F(StyledButtons, WithoutLabelOrFontNothingIsDrawnButTheButtonClicks) {
  const struct {
    const char* name;
    std::string style;
    std::wstring label;
  } cases[] = {{"empty label", kStyle, L""}, {"unknown font", "normal_font=\"missing\"", L"Play"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, since the registry is published only for the life of this
    // object.
    PropertyFiles files(Properties("position=\"10; 10\" dimensions=\"30; 20\"", c.style));
    host.language.texts["labels/play"] = c.label;
    auto button = Make();
    EXPECT_EQ(button->picture(BasicButton::state_normal), nullptr);
    EXPECT_EQ(button->dimensions(), Control::Dimensions(30, 20)) << "the button keeps its size";
    EXPECT_EQ(display_test::PixelAt(DrawScreen(), 12, 12), Argb(255, 0, 0, 0));
    int clicks = 0;
    button->set_on_click([&] { ++clicks; });
    MoveMouse(12, 12);
    Press(12, 12);
    Release(12, 12);
    EXPECT_EQ(clicks, 1);
    // Takes the cursor off the area, so that the next case's button does not start under it.
    MoveMouse(100, 100);
  }
}

TEST_F(StyledButtons, BackImageOffsetAndAngleShapeTheDrawing) {
  host.language.files["back.png"] = display_test::MakeImage(40, 16, Argb(255, 0, 90, 0));
  PropertyFiles files(
      "<menu><play position=\"10; 10\" back_image=\"back.png\" back_offset=\"8; 3\"/>"
      "<turned position=\"70; 5\" dimensions=\"40; 30\" auto_resize_by_content=\"false\" angle=\"-0.3\" back_offset=\"4; 4\"/></menu>"
      "<styles><big " +
      kStyle + "/></styles>");
  auto backed = Make();
  // The label with its offset needs 8 + 24 = 32 by 3 + 11 = 14 pixels, less than the back image in
  // both directions, so the image decides the size.
  EXPECT_EQ(backed->dimensions(), Control::Dimensions(40, 16)) << "at least the back image's size";
  // The fixture names a style only for button_group; this second group needs its own entry before
  // its button is built.
  host.language.set("root/menu/turned", "button_style", style_group);
  StringButton turned(root.control(), "root/menu/turned", "labels/play");
  Kite::MemoryImage& drawn = DrawScreen();
  // The strip takes in both buttons: the first spans x 10 to 50 and the second, before it is
  // turned, x 70 to 110.
  auto part = display_test::MakeImage(120, 40, 0);
  Kite::Graphics g(part.get());
  g.DrawImage(&drawn, 0, 0, Kite::Rect(0, 0, 120, 40));
  EXPECT_EQ(display_test::CompareWithGolden("string_button_back_and_angle", *part, "toolkit"), "");
}

TEST_F(StyledButtons, AMaskHitsOnlyTheOpaquePixelsOfThePicture) {
  PropertyFiles files(Properties("position=\"10; 10\" use_by_mask=\"true\"", kStyle));
  auto button = Make();
  // Relative to the button at (10, 10): column 1 is in the first letter, column 5 is the gap after
  // its 5 pixel glyph, row 0 lies above the glyphs, column 7 is in the second letter, and column
  // 30 is past the 24 pixel picture.
  const struct {
    int x, y;
    bool hit;
  } points[] = {{11, 12, true}, {15, 12, false}, {10, 10, false}, {17, 12, true}, {40, 12, false}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(button->hit_test({p.x, p.y}), p.hit);
  }
  files.edit(lang, button_group, "use_by_mask", "false");
  EXPECT_TRUE(button->hit_test({15, 12})) << "without the mask the rectangle hits";
}

class StringButtonEditing : public StyledButtons {
 protected:
  std::wstring& Label() { return host.language.texts["labels/play"]; }
};

// The caret is a "_" stored in the label's text itself, so ending the editing has to take it out
// again. The checks follow one continuous session, and each depends on the caret position left by
// the step before.
TEST_F(StringButtonEditing, TheLabelIsEditedInTheDocumentAndShownWithItsCaret) {
  PropertyFiles files(Properties("position=\"10; 10\"", kStyle));
  auto button = Make();
  LanguageTextEditing& editing = button->label_editing();
  constexpr int backspace = 0x08, left = 0x25, del = 0x2E;
  editing.select();
  EXPECT_EQ(Label(), L"Play_");
  EXPECT_EQ(button->text_spot().text(), L"Play_") << "the label shows the caret";
  editing.type('e', false);
  editing.type('r', false);
  EXPECT_EQ(Label(), L"Player_");
  editing.key_down(backspace, false, false);
  EXPECT_EQ(Label(), L"Playe_");
  // The caret moves before the "e", giving "Play_e", and delete then removes the letter after it.
  editing.key_down(left, false, false);
  editing.key_down(del, false, false);
  EXPECT_EQ(Label(), L"Play_");
  editing.key_down('Z', true, false);
  EXPECT_EQ(Label(), L"Playe_") << "the text before the last edit, the caret at its end";
  // Leaves the caret inside the word, at "Play_e", so that the later selection can show that its
  // position is remembered and not reset to the end.
  editing.key_down(left, false, false);
  editing.deselect();
  EXPECT_EQ(Label(), L"Playe");
  EXPECT_EQ(button->text_spot().text(), L"Playe");
  editing.deselect();
  EXPECT_EQ(Label(), L"Playe") << "a second deselection takes no character";
  editing.type('x', false);
  EXPECT_EQ(Label(), L"Playe") << "nor does typing without the caret";

  editing.select();
  EXPECT_EQ(Label(), L"Play_e") << "the caret comes back where it was";
  // Destroyed while the caret is still in the text, to check that the destructor ends the editing
  // too.
  button.reset();
  EXPECT_EQ(Label(), L"Playe") << "a destroyed button leaves no caret";
}

// With an empty label path the button shows the "@label" text of its own group. Selecting such a
// label must not start editing, so neither a caret nor a typed letter reaches the stored text.
TEST_F(StringButtonEditing, ALabelFromTheSkinPathAloneIsNotEdited) {
  host.language.texts[std::string(button_group) + "/@label"] = L"Go";
  PropertyFiles files(Properties("position=\"10; 10\"", kStyle));
  auto button = Make("");
  EXPECT_EQ(button->text_spot().text(), L"Go");
  button->label_editing().select();
  button->label_editing().type('x', false);
  EXPECT_EQ(host.language.texts[std::string(button_group) + "/@label"], L"Go");
  EXPECT_FALSE(button->label_editing().is_editing());
}

}  // namespace
