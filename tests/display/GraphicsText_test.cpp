// Text layout: colour tags, justification, word wrapping and measuring, with
// a font of fixed metrics (6 pixels a character, "W" 9; line spacing 12).
#include <gtest/gtest.h>

#include "display_test_support.hpp"

namespace {

using namespace Kite;
using display_test::RecordingImage;
using display_test::TestFont;
using Drawn = TestFont::Drawn;

// Each test gets its own image, context and font. The image is declared above the context because
// members are built in order and the context takes its address.
class GraphicsText : public ::testing::Test {
 protected:
  // The body runs after all three members are built, so the font is ready even though it is
  // declared last.
  GraphicsText() { g.SetFont(&font); }

  // Draws at (10, 20) and returns the width that WriteString reports. The fixed arguments ask for
  // drawing, from offset 0, with no limit on the length.
  int Write(const std::wstring& text, int justification = -1, int width = 0) {
    return g.WriteString(text, 10, 20, width, justification, true, 0, -1, -1);
  }

  RecordingImage image{400, 300};
  Graphics g{&image};
  TestFont font;
};

TEST_F(GraphicsText, TagsChangeTheColourButNeverItsAlpha) {
  g.SetColor(Color(0, 0, 0, 128));
  // The tag takes no width: "ab" is 2 × 6 = 12 wide, so "cd" starts at 10 + 12 = 22 and the total
  // is 24. A tag gives red, green and blue only, so the alpha of 128 (0x80) carries over.
  EXPECT_EQ(Write(L"ab^FF0000^cd"), 24);
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"ab", 10, 20, 0x80000000}, {L"cd", 22, 20, 0x80FF0000}}));
  EXPECT_EQ(g.GetColor(), Color(255, 0, 0, 128)) << "the last tag's colour stays";
}

TEST_F(GraphicsText, OldColourBlackAndHexDigits) {
  g.SetColor(Color(1, 2, 3));
  // The oldclr tag goes back to the colour that held when the call began. A character that is no
  // hex digit counts as 0, so "oops!!" gives black and "0G0z0a" reads as 00000A.
  Write(L"a^00ff00^b^oldclr^c^oops!!^d^0G0z0a^e");
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"a", 10, 20, 0xFF010203},
                                             {L"b", 16, 20, 0xFF00FF00},
                                             {L"c", 22, 20, 0xFF010203},
                                             {L"d", 28, 20, 0xFF000000},
                                             {L"e", 34, 20, 0xFF00000A}}));
}

TEST_F(GraphicsText, CaretsDoubledIncompleteOrUntagged) {
  // A doubled caret is one literal caret inside the same piece, so three characters are drawn, 18
  // wide.
  EXPECT_EQ(Write(L"a^^b"), 18);
  // A tag with no closing caret swallows the rest of the text: only "ab" is drawn and counted.
  EXPECT_EQ(Write(L"ab^FF00"), 12);
  g.mColorTags = false;
  EXPECT_EQ(Write(L"^FF0000^"), 48);
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"a^b", 10, 20, 0xFF000000},
                                             {L"ab", 10, 20, 0xFF000000},
                                             {L"^FF0000^", 10, 20, 0xFF000000}}));
}

TEST_F(GraphicsText, JustificationMeasuresFirstAndMeasuringDrawsNothing) {
  Write(L"abcdefg", 0, 101);  // 42 wide: (101 - 42) / 2 = 29
  // Right-justified: 101 - 42 = 59 is added to the x of 10, giving 69.
  Write(L"abcdefg", 1, 101);
  // Offset and length count the characters of tags too: ten characters from offset 2 are
  // "^FF0000^cd", of which only "cd" has width.
  EXPECT_EQ(g.WriteString(L"ab^FF0000^cdef", 0, 0, 0, -1, false, 2, 10, -1), 12) << "a part, measured";
  EXPECT_EQ(g.WriteString(L"abc", 0, 0, 0, -1, false, 7, 2, -1), 0) << "an offset past the end";
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"abcdefg", 39, 20, 0xFF000000}, {L"abcdefg", 69, 20, 0xFF000000}}));
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0)) << "measuring sets no colour";
}

class WordWrap : public GraphicsText {
 protected:
  int Wrap(const std::wstring& text, int width, int maxChars = -1, int* maxWidth = nullptr, int* lastWidth = nullptr) {
    return g.WriteWordWrapped(Rect(5, 100, width, 200), text, -1, -1, maxWidth, maxChars, lastWidth);
  }
  std::vector<std::pair<std::wstring, int>> Lines() const {
    std::vector<std::pair<std::wstring, int>> lines;
    for (const Drawn& d : font.drawn) lines.emplace_back(d.text, d.y);
    return lines;
  }
};

TEST_F(WordWrap, BreaksAtSpacesDroppingThem) {
  int maxWidth = 0;
  // "aaa " is 24 wide and the "b" would make it 30, over 28, so the line ends at the space. Two
  // lines are 9 + 12 = 21 high.
  EXPECT_EQ(Wrap(L"aaa bbb", 28, -1, &maxWidth), 9 + 12);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"aaa", 106}, {L"bbb", 118}}));
  EXPECT_EQ(maxWidth, 30) << "a line broken at a space counts its width up to the overflowing character";
  font.drawn.clear();
  Wrap(L"aaa   bbb", 28);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"aaa ", 106}, {L"bbb", 118}}))
      << "the break is the last space that fitted; the spaces after it are skipped";
}

TEST_F(WordWrap, BreaksInsideAWordTooWide) {
  // Three characters take 18 of the 20 pixels and a fourth would need 24. With no space to break
  // at, the word is split there.
  Wrap(L"abcdefgh", 20);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"abc", 106}, {L"def", 118}, {L"gh", 130}}));
  font.drawn.clear();
  Wrap(L"ab", 3);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"a", 106}, {L"b", 118}})) << "one character a line";
}

TEST_F(WordWrap, NewlinesForceBreaks) {
  int lastWidth = 0;
  // Four lines count towards the height, the empty second one and the one after the last newline
  // included, though only two draw anything.
  EXPECT_EQ(Wrap(L"ab\n\ncd\n", 100, -1, nullptr, &lastWidth), 9 + 3 * 12);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"ab", 106}, {L"cd", 130}}));
  EXPECT_EQ(lastWidth, 0) << "the text ends on a new line";
}

TEST_F(WordWrap, HeightsCountTheLines) {
  EXPECT_EQ(Wrap(L"hello", 100), 9);
  // A text of n lines is 12n - 3 high, so an empty text, with no line at all, comes to -3.
  EXPECT_EQ(Wrap(L"", 100), 3 + 6 - 12);
  font.drawn.clear();
  EXPECT_EQ(Wrap(L"hello world", 1000, 5), 9);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::wstring, int>>{{L"hello", 106}}));
}

TEST_F(WordWrap, TagsTakeNoWidthAndTheStartingColourComesBack) {
  g.SetColor(Color(10, 20, 30));
  int lastWidth = 0;
  // "abc d" would be 30 wide, over 26, so "d" starts the second line. There oldclr returns to the
  // colour from before the call, not to the red that this line began in.
  Wrap(L"^FF0000^abc d^oldclr^ef", 26, -1, nullptr, &lastWidth);
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"", 5, 106, 0xFF0A141E},
                                             {L"abc", 5, 106, 0xFFFF0000},
                                             {L"d", 5, 118, 0xFFFF0000},  // a tag's colour carries on
                                             {L"ef", 11, 118, 0xFF0A141E}}));
  EXPECT_EQ(lastWidth, 18);
  EXPECT_EQ(g.GetColor(), Color(10, 20, 30));
}

TEST_F(WordWrap, ContinuesALineAlreadyHoldingSomeWidth) {
  int lastWidth = 12;
  // The last-width argument is read as well as written: 12 pixels are already used, so the first
  // line starts at 5 + 12 = 17 and "c" no longer fits. The second line is back at x 5.
  Wrap(L"ab cd", 30, -1, nullptr, &lastWidth);
  EXPECT_EQ(font.drawn, (std::vector<Drawn>{{L"ab", 17, 106, 0xFF000000}, {L"cd", 5, 118, 0xFF000000}}));
}

TEST_F(WordWrap, MeasuringDrawsNothingAndKeepsTheColour) {
  g.SetColor(Color(1, 2, 3));
  int maxWidth = 0;
  EXPECT_EQ(g.GetWordWrappedHeight(28, L"aaa ^FF0000^bbb", -1, &maxWidth), 21);
  EXPECT_EQ(maxWidth, 30);
  EXPECT_TRUE(image.calls.empty());
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
}

// This test makes its own context because the fixture would set a font.
TEST(GraphicsWithoutFont, TextDoesNothing) {
  RecordingImage image(10, 10);
  Graphics g(&image);
  g.DrawString(L"abc", 0, 0);
  EXPECT_EQ(g.WriteString(L"abc", 0, 0, 0, 0, true, 0, -1, -1), 0);
  EXPECT_EQ(g.WriteWordWrapped(Rect(0, 0, 10, 10), L"abc", -1, -1, nullptr, -1, nullptr), 0);
  EXPECT_EQ(g.GetWordWrappedHeight(10, L"abc", -1, nullptr), 0);
}

}  // namespace
