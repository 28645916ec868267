// Font data: the descriptor commands, their errors (shown with file, line and
// command), layer images shared between layers, and the older width lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FontData.hpp"
#include "media/font_test_support.hpp"

namespace {

using namespace Kite;
using font_test::FontTestApp;

class FontDataTest : public ::testing::Test {
 protected:
  FontDataTest() {
    // The strip is 4 × 10 = 40 columns wide and 12 rows high, which the rectangle limits in these
    // tests depend on. Descriptors write just glyphs.png, and it is found under this full path
    // because names are taken relative to the descriptor's folder.
    app.images[folder.file("glyphs.png")] = [] { return font_test::GlyphStrip(4, 10, 12, {0xFFFF0000}); };
  }

  // Loads the descriptor text; the data stays in `data`.
  bool Load(const std::string& text) {
    test_support::write_file(path, text);
    data = std::make_unique<FontData>();
    // LoadFromFile returns true even when a command in the descriptor fails, so whether the font
    // is usable is read from mInitialized. Every call replaces data, which ends the life of
    // pointers and references taken from the earlier one.
    EXPECT_TRUE(data->LoadFromFile(&app, path));
    return data->mInitialized;
  }

  // The map's keys are in upper case whatever the descriptor wrote, so Main has to be asked for as
  // MAIN. Any other spelling makes at() throw.
  FontLayer& Layer(const std::wstring& name) { return *data->mLayerMap.at(name); }

  test_support::TempFolder folder;
  std::string path = folder.file("font.txt");
  FontTestApp app;
  std::unique_ptr<FontData> data;
};

TEST_F(FontDataTest, CommandsBuildLayersWithTheirCharacters) {
  // The order of the commands matters. The image comes before the image map, whose rectangles are
  // checked against it, and the copy is made last so that it takes over everything set on Main.
  // Spans cuts its area into widths of 10, which puts the four glyphs at x = 0, 10, 20 and 30.
  ASSERT_TRUE(Load(
      "setdefaultpointsize 16;\n"
      "SetCharMap ('a' 'b') ('A' 'B');\n"
      "CreateLayer Main;\n"
      "LayerSetImage Main 'glyphs.png';\n"
      "CreateHorzSpanRectList Spans (0 0 99 12) (10 10 10 10);\n"
      "LayerSetImageMap Main ('A' 'B' 'C' 'D') Spans;\n"
      "LayerSetCharWidths Main ('A' 'B') (9 8);\n"
      "LayerSetCharOffsets Main ('A') ((1 -2));\n"
      "LayerSetKerningPairs Main ('AB' 'BA') (200 -3);\n"
      "LayerSetCharOrders Main ('B') (5);\n"
      "LayerSetColorMult Main (1 0.5 0 1);\n"
      "LayerSetColorAdd Main (0 0 0.2 0);\n"
      "LayerPointRange Main 10 20;\n"
      "LayerRequireTags Main ('bold');\n"
      "LayerExcludeTags Main ('shadow');\n"
      "LayerSetAscent Main 10; LayerSetSpacing Main 1; LayerSetBaseOrder Main -10; LayerSetDrawMode Main 1;\n"
      "LayerSetOffset Main (2 3);\n"
      "CreateLayerFrom Copy Main;\n"))
      << ::testing::PrintToString(app.errors);
  EXPECT_TRUE(app.errors.empty());
  EXPECT_EQ(data->mDefaultPointSize, 16);
  EXPECT_EQ(data->mCharMap['a'], 'A');
  // A character without an entry in the map stands for itself.
  EXPECT_EQ(data->mCharMap['c'], 'c');

  const FontLayer& main = Layer(L"MAIN");
  const CharData& a = *main.FindChar('A');
  EXPECT_EQ(a.mImageRect, Rect(0, 0, 10, 12));
  EXPECT_EQ(main.FindChar('D')->mImageRect, Rect(30, 0, 10, 12));
  EXPECT_EQ(a.mWidth, 9);
  EXPECT_EQ(a.mOffset.y, -2);
  // The offset is kept with the first character of the pair under the second one as key. 200 does
  // not fit a signed byte and becomes 200 - 256 = -56.
  EXPECT_EQ(a.mKerning.at('B'), -56) << "kerning offsets are signed bytes";
  EXPECT_EQ(main.FindChar('B')->mKerning.at('A'), -3);
  EXPECT_EQ(main.FindChar('B')->mOrder, 5);
  EXPECT_EQ(main.mDefaultHeight, 12) << "the tallest rectangle plus its offset, taken before the offsets were set";
  // Factors from 0 to 1 are turned into channels by multiplying with 255 and cutting off the
  // fraction: 0.5 gives 127.5 and so 127, and 0.2 gives 51 in the line below.
  EXPECT_EQ(main.mColorMult, Color(255, 127, 0, 255));
  EXPECT_EQ(main.mColorAdd, Color(0, 0, 51, 0));
  EXPECT_EQ(main.mMinPointSize, 10);
  EXPECT_EQ(main.mMaxPointSize, 20);
  EXPECT_EQ(main.mRequiredTags, std::vector<std::wstring>{L"BOLD"});
  EXPECT_EQ(main.mExcludedTags, std::vector<std::wstring>{L"SHADOW"});
  EXPECT_EQ(main.mAscent, 10);
  EXPECT_EQ(main.mSpacing, 1);
  EXPECT_EQ(main.mBaseOrder, -10);
  EXPECT_EQ(main.mDrawMode, 1);
  EXPECT_EQ(main.mOffset.x, 2);
  EXPECT_EQ(main.mOffset.y, 3);

  const FontLayer& copy = Layer(L"COPY");
  EXPECT_NE(&copy, &main);
  EXPECT_EQ(copy.FindChar('A')->mKerning.at('B'), -56);
  EXPECT_EQ(static_cast<MemoryImage*>(copy.mImage), static_cast<MemoryImage*>(main.mImage));
  // 0x141 is 256 + 65, entry 65 of block 1. That block was not created, so the lookup falls back
  // to entry 65 of block 0, which is A.
  EXPECT_EQ(main.FindChar(0x141)->mWidth, main.FindChar('A')->mWidth) << "a missing block reads block 0";
}

TEST_F(FontDataTest, AnErrorNamesFileLineAndCommandAndStopsReading) {
  EXPECT_FALSE(Load("CreateLayer A;\n\nLayerSetAscent Main 3;\nCreateLayer B;"));
  EXPECT_EQ(app.errors, (std::vector<std::string>{
                            "Font Descriptor Error in " + path + "\r\nUndefined Layer on Line 3:\r\n\r\nLayerSetAscent Main 3",
                            "Font Descriptor Error in " + path +
                                "\r\nInvalid Paramater Type on Line 3:\r\n\r\nLayerSetAscent Main 3"}));
  EXPECT_EQ(data->mLayerMap.count(L"A"), 1u) << "what ran before the error stays";
  EXPECT_EQ(data->mLayerMap.count(L"B"), 0u);
}

TEST_F(FontDataTest, CommandErrors) {
  const std::string layer = "CreateLayer A; LayerSetImage A glyphs.png;\n";
  struct Case {
    std::string text;
    std::string message;  // the last message shown
    bool loads;
  };
  // The strip's 40 columns decide the rectangle cases: 30 + 10 fits, 31 + 10 does not, and 30 +
  // 2147483647 would overflow an int if simply added. Sizes and positions may reach 32768 either
  // way, while 40000 is refused. Replacing the 3 by the defined name N is an error too, since a
  // number must be written out.
  const Case cases[] = {
      {"Frobnicate 1;", "Unknown Command", false},
      {"CreateLayer;", "Invalid Number of Parameters", false},
      {"Define 1x 2;", "Invalid Paramater Type", false},
      {layer + "Define N 3; LayerSetAscent A N;", "Invalid Paramater Type", false},
      {layer + "LayerSetDrawMode A 2;", "Invalid Paramater Type", false},
      {layer + "LayerSetColorMult A (1 1 1);", "Invalid Paramater Type", false},
      {layer + "LayerSetCharWidths A ('a' 'b') (1);", "List Size Mismatch", false},
      {layer + "LayerSetCharWidths A ('a' 'bb') (1 2);", "Invalid Paramater Type", false},
      {"CreateLayer A; LayerSetImageMap A ('x') ((0 0 1 1));", "Layer image not set", false},
      {layer + "LayerSetImageMap A ('x') ((31 0 10 12));", "Image rectangle out of bounds", false},
      {layer + "LayerSetImageMap A ('x') ((0 -1 10 12));", "Image rectangle out of bounds", false},
      {layer + "LayerSetImageMap A ('x') ((30 0 2147483647 12));", "Image rectangle out of bounds", false},
      {layer + "LayerSetImageMap A ('x') ((30 0 -5 12));", "Image rectangle out of bounds", false},
      {"CreateLayer A; LayerSetImage A missing.png;", "Failed to Load Image", false},
      // Sizes, positions and advances past any font's would overflow layout.
      {"SetDefaultPointSize 2000000000;", "Invalid Paramater Type", false},
      {layer + "LayerSetPointSize A -1;", "Invalid Paramater Type", false},
      {layer + "LayerSetAscent A 40000;", "Invalid Paramater Type", false},
      {layer + "LayerSetOffset A (2147483647 0);", "Invalid Paramater Type", false},
      {layer + "LayerSetCharOffsets A ('x') ((0 -2147483648));", "Invalid Paramater Type", false},
      {layer + "LayerSetCharWidths A ('x' 'y') (3 2147483647);", "Invalid Paramater Type", false},
      {layer + "LayerSetCharOrders A ('x') (-40000);", "Invalid Paramater Type", false},
      {layer + "LayerSetSpacing A 32768; LayerSetCharWidths A ('x') (-32768);", "", true},
      {"CreateLayer A; CreateLayer a;", "Layer Already Exists", true},
      {layer + "LayerSetImageMap A ('x') ((30 0 10 12));", "", true},
  };
  // The last message is compared because one command can show several. A row with an empty message
  // matches any text, so it checks only whether the font loads. A layer that already exists shows
  // its message and still loads.
  for (const Case& c : cases) {
    app.errors.clear();
    EXPECT_EQ(Load(c.text), c.loads) << c.text;
    const std::string shown = app.errors.empty() ? "" : app.errors.back();
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.text << " showed " << shown;
  }
  // data now holds the font of the last row alone, which created the single layer A.
  EXPECT_EQ(data->mLayerList.size(), 1u);
}

TEST_F(FontDataTest, LayersNamingOneImageShareItAndLoadItOnce) {
  ASSERT_TRUE(Load("CreateLayer A; CreateLayer B;\nLayerSetImage A glyphs.png; LayerSetImage B './glyphs.png';"));
  // glyphs.png and ./glyphs.png are brought to the same path before the image is looked for, so
  // the app is asked for the file once.
  EXPECT_EQ(app.loads[folder.file("glyphs.png")], 1);
  MemoryImage* image = Layer(L"A").mImage;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image, static_cast<MemoryImage*>(Layer(L"B").mImage));
  EXPECT_NE(image->mPalette, nullptr) << "a font image of few colours is kept as a palette";
}

// The text as a UTF-16 little-endian file with its byte-order mark.
std::string Utf16(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  // The low byte goes first. This serves characters up to U+FFFF; a higher one would lose its
  // upper bits in the cast, as no surrogate pairs are made.
  for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

TEST_F(FontDataTest, KerningNeedsItsFirstCharacterToExist) {
  // The text is written as UTF-16 because U+0101 cannot be written in a file of single bytes. The
  // first kerning command comes before x has any data and is skipped without an error. In the last
  // one xy is applied, then U+0101 has no data and ends the list, so xz does not get its 3.
  ASSERT_TRUE(Load(Utf16(L"CreateLayer A;\nLayerSetKerningPairs A ('xy') (1);\n"
                         L"LayerSetCharWidths A ('x') (3);\nLayerSetKerningPairs A ('xy' '\u0101b' 'xz') (1 2 3);")));
  const FontLayer& layer = Layer(L"A");
  EXPECT_EQ(layer.FindChar('x')->mKerning, (std::map<std::uint16_t, std::int8_t>{{'y', 1}}))
      << "the pairs after one without data are not applied";
  EXPECT_EQ(layer.mCharData[1], nullptr) << "kerning makes no block";
}

TEST_F(FontDataTest, WidthListsPlaceGlyphsSideBySideAndShareLetterCases) {
  // The list receives a plain pointer to the image. Being declared before widths, the image is
  // destroyed after it.
  std::unique_ptr<MemoryImage> image(font_test::GlyphStrip(3, 5, 7, {0xFFFFFFFF}));
  const std::string list = folder.file("widths.txt");
  // The first number is the width of the space, then characters and widths alternate, with line
  // breaks counting as white space. The glyphs follow each other without gaps: a covers columns 0
  // to 4, b 5 to 10 and ! 11 to 12, 13 of the strip's 15 columns. Their height, and the ascent, is
  // the image's 7 rows.
  test_support::write_file(list, "4\na 5 b 6\n! 2 c");
  FontData widths;
  ASSERT_TRUE(widths.LoadWidthList(image.get(), list));
  EXPECT_FALSE(widths.LoadWidthList(image.get(), list)) << "loaded once";
  const FontLayer& layer = *widths.mLayerMap.at(L"");
  EXPECT_EQ(layer.mAscent, 7);
  EXPECT_EQ(layer.FindChar(' ')->mWidth, 4);
  EXPECT_EQ(layer.FindChar(' ')->mImageRect, Rect());
  EXPECT_EQ(layer.FindChar('b')->mImageRect, Rect(5, 0, 6, 7));
  EXPECT_EQ(layer.FindChar('!')->mImageRect, Rect(11, 0, 2, 7));
  EXPECT_EQ(layer.FindChar('c')->mWidth, 0) << "a character without a width ends the list";
  // The list gave A no width, so it borrows the glyph of a through the character map.
  EXPECT_EQ(widths.mCharMap['A'], 'a');
  EXPECT_EQ(widths.mCharMap['C'], 'C') << "c has no width to lend";

  FontData missing;
  EXPECT_FALSE(missing.LoadWidthList(image.get(), folder.file("none.txt")));
  EXPECT_FALSE(missing.mInitialized);
}

TEST_F(FontDataTest, AWidthListGlyphPastItsImageIsAFontError) {
  std::unique_ptr<MemoryImage> image(font_test::GlyphStrip(3, 5, 7, {0xFFFFFFFF}));
  const std::string list = folder.file("widths.txt");
  struct Case {
    std::string text;
    std::string message;
  };
  // The space's width takes up no columns. With a, b and c that makes 5 + 6 + 5 = 16 against 15
  // columns, while the 5 + 6 + 4 = 15 at the end of the test just fits. The huge space width draws
  // nothing from the image and fails as a number out of range instead.
  const Case cases[] = {
      {"4 A 40000000\n", "Image rectangle out of bounds"},
      {"4 a 5 b 6 c 5\n", "Image rectangle out of bounds"},  // one past the strip's 15 columns
      {"4 a -3 b 6\n", "Image rectangle out of bounds"},
      {"2147483647 a 5\n", "Invalid Paramater Type"},
  };
  for (const Case& c : cases) {
    test_support::write_file(list, c.text);
    app.errors.clear();
    // A new object for every case, since one that has loaded a list refuses a second.
    FontData widths;
    EXPECT_FALSE(widths.LoadWidthList(image.get(), list)) << c.text;
    EXPECT_FALSE(widths.mInitialized);
    EXPECT_EQ(app.errors, std::vector<std::string>{"Font Width List Error in " + list + "\r\n" + c.message}) << c.text;
  }
  test_support::write_file(list, "4 a 5 b 6 c 4\n");
  FontData exact;
  EXPECT_TRUE(exact.LoadWidthList(image.get(), list)) << "glyphs up to the strip's last column";
}

}  // namespace
