// The text spot: escapes, line breaking, the block's extent, alignment and
// gradual appearance, over a font whose characters are 6 pixels wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corva/kite/screens/TextSpot.hpp"
#include "display/display_test_support.hpp"
#include "engine/Graphics.hpp"

namespace {

using namespace corva::kite;
using corva::math::Dimensions2;
using corva::math::Point2;
using display_test::Argb;
using Drawn = display_test::TestFont::Drawn;

class TextSpots : public display_test::DisplayTest {
 protected:
  // Uses a new spot for each call, so no case inherits layout from another. The height of 100
  // stays the same; only the width decides where lines break.
  std::vector<std::wstring> Lines(const std::wstring& text, int width) {
    TextSpot spot;
    spot.set_font(&font);
    spot.set_dimensions({width, 100});
    spot.set_text(text);
    std::vector<std::wstring> lines;
    for (int i = 0; i < spot.line_count(); ++i) lines.push_back(spot.line_text(i));
    return lines;
  }

  // Empties the font's record before drawing, so successive calls in one test can be compared on
  // their own.
  std::vector<Drawn> Draw(TextSpot& spot) {
    font.drawn.clear();
    spot.draw(&g);
    return font.drawn;
  }

  display_test::TestFont font;
  // Declared before g, which takes its address: members are built in this order.
  display_test::RecordingImage target{200, 200};
  Kite::Graphics g{&target};
};

TEST_F(TextSpots, BreaksEscapesAndLineEnds) {
  const struct {
    const char* name;
    // A doubled backslash in these literals is an escape the spot must translate itself, while a
    // single one is a real line feed. Both end a line.
    std::wstring text;
    int width;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"at a blank", L"Hello world", 40, {L"Hello", L"world"}},
      {"everything fits", L"Hello world", 66, {L"Hello world"}},
      {"at the second of two blanks", L"a  b", 20, {L"a ", L"b"}},
      {"a long word is cut", L"abcdefgh", 20, {L"abc", L"def", L"gh"}},
      {"a first character wider than the spot", L"ab", 5, {L"", L"a", L"b"}},
      {"escaped line break", L"a\\nb", 100, {L"a", L"b"}},
      {"no empty last line", L"a\n", 100, {L"a"}},
      {"an empty line between", L"a\n\nb", 100, {L"a", L"", L"b"}},
      {"quotes", L"&quot;x&quot;", 100, {L"\"x\""}},
      {"tab", L"a\\tb", 100, {L"a    b"}},
      {"empty", L"", 100, {}},
  };
  // At 6 pixels a character, a width of 20 holds three. In "a  b" the fourth does not fit, so the
  // line breaks at the second blank, which is dropped, while the first stays at the end of "a ".
  // "Hello world" needs exactly 66 and still fits in 66.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
  }
}

TEST_F(TextSpots, ExtentAndParagraphOffset) {
  TextSpot spot;
  spot.set_font(&font);
  spot.set_dimensions({100, 100});
  spot.set_text(L"ab\\ncdef");
  EXPECT_EQ(spot.extent(), Dimensions2<int>(24, 23));  // two lines of 11 with 1 between
  // The x part moves both lines, since each begins a paragraph; the y part is added only before
  // the second. The extent grows accordingly, from 24 by 23 to 24 + 5 by 23 + 3.
  spot.set_paragraph_offset({5, 3});
  spot.set_font(&font);  // lays out again
  EXPECT_EQ(spot.line_offset(0), Point2<int>(5, 0));
  EXPECT_EQ(spot.line_offset(1), Point2<int>(5, 3));
  EXPECT_EQ(spot.line_offset(2), Point2<int>(0, 0));
  EXPECT_EQ(spot.line_text(2), L"");
  EXPECT_EQ(spot.extent(), Dimensions2<int>(29, 26));
  spot.fit_to_text();
  EXPECT_EQ(spot.dimensions(), Dimensions2<int>(29, 26));

  TextSpot empty;
  empty.set_font(&font);
  EXPECT_EQ(empty.extent(), Dimensions2<int>(0, 0));
  EXPECT_TRUE(Draw(empty).empty());
}

TEST_F(TextSpots, SettingTextCallsBackOnlyForRealChanges) {
  TextSpot spot;
  int changes = 0;
  spot.set_on_text_changed([&] { ++changes; });
  spot.set_font(&font);
  spot.set_dimensions({100, 100});
  spot.set_text(L"abc");
  EXPECT_EQ(spot.line_count(), 1);
  // Serves as a marker: setting a changed text shows it in full again, so drawing just "a" below
  // proves that the repeated "abc" was ignored.
  spot.set_shown_chars(1);
  spot.set_text(L"abc");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Draw(spot), (std::vector<Drawn>{{L"a", 0, 8, Argb(255, 0, 0, 0)}}));
  // A text with an escape never equals the stored one: set anew, shown again.
  spot.set_text(L"a\\tb");
  spot.set_text(L"a\\tb");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Draw(spot), (std::vector<Drawn>{{L"a    b", 0, 8, Argb(255, 0, 0, 0)}}));
}

TEST_F(TextSpots, GradualAppearanceDrawsShownThenAppearingCharacters) {
  TextSpot spot;
  spot.set_font(&font);
  spot.set_position({10, 20});
  spot.set_dimensions({100, 100});
  spot.set_color(Kite::Color(255, 255, 255, 200));
  spot.set_text(L"abcdef\\ngh");
  spot.set_shown_chars(0);
  spot.set_appearing_chars(0, 0.5f);
  EXPECT_TRUE(Draw(spot).empty());
  spot.set_shown_chars(3);
  spot.set_appearing_chars(2, 0.5f);
  // The second piece starts where the first ends, at 10 + 3 * 6 = 28, and its alpha is the
  // colour's own times the factor: 200 * 0.5 = 100.
  EXPECT_EQ(Draw(spot), (std::vector<Drawn>{{L"abc", 10, 28, Argb(200, 255, 255, 255)},
                                            {L"de", 28, 28, Argb(100, 255, 255, 255)}}));
  spot.set_shown_chars(6);
  // Asks for five appearing characters when two are left; the count is cut to "gh". The second
  // line lies 11 + 1 below the first, at 28 + 12 = 40.
  spot.set_appearing_chars(5, 0.25f);
  EXPECT_EQ(Draw(spot), (std::vector<Drawn>{{L"abcdef", 10, 28, Argb(200, 255, 255, 255)},
                                            {L"gh", 10, 40, Argb(50, 255, 255, 255)}}));
}

TEST_F(TextSpots, LinesAndBlocksAlign) {
  TextSpot spot;
  spot.set_font(&font);
  spot.set_position({10, 0});
  spot.set_dimensions({60, 50});
  spot.set_text(L"abcd\\nab");
  // Draws anew on each call, so the positions reflect the setters called just before.
  const auto xs = [&] {
    std::vector<int> result;
    for (const Drawn& d : Draw(spot)) result.push_back(d.x);
    return result;
  };
  EXPECT_EQ(xs(), (std::vector<int>{10, 10}));
  // Each line is centred by its own width: 10 + (60 - 24) / 2 = 28 for "abcd" and 10 + (60 - 12) /
  // 2 = 34 for "ab".
  spot.set_align(TextSpot::align_center);
  EXPECT_EQ(xs(), (std::vector<int>{28, 34}));
  spot.set_align(TextSpot::align_right);
  EXPECT_EQ(xs(), (std::vector<int>{46, 58}));
  // A value outside the known alignments draws as left.
  spot.set_align(7);
  EXPECT_EQ(xs(), (std::vector<int>{10, 10}));
  spot.set_align(TextSpot::align_left);
  // Block alignment moves the two lines together by the width of the widest, 24, so both start at
  // 28 and the shorter one is not centred by itself.
  spot.set_rect_alignment_hor(1);
  EXPECT_EQ(xs(), (std::vector<int>{28, 28}));
  spot.set_rect_alignment_hor(2);
  EXPECT_EQ(xs(), (std::vector<int>{46, 46}));
  spot.set_rect_alignment_ver(1);
  // The block is 23 high, two lines of 11 with 1 between; half of the remaining 27 is 13 in whole
  // numbers, so the first line is drawn at 21.
  EXPECT_EQ(Draw(spot).front().y, 8 + (50 - 23) / 2);
  spot.set_rect_alignment_ver(2);
  EXPECT_EQ(Draw(spot).front().y, 8 + 50 - 23);
}

TEST_F(TextSpots, ResizingLaysOutAgain) {
  TextSpot spot;
  spot.set_font(&font);
  spot.set_dimensions({100, 20});
  spot.set_text(L"Hello world");
  EXPECT_EQ(spot.line_count(), 1);
  // The new width alone triggers the layout; the text is not set again. Two lines need 23 pixels,
  // yet both are counted in a height of 20.
  spot.set_dimensions({40, 20});
  EXPECT_EQ(spot.line_count(), 2);
}

}  // namespace
