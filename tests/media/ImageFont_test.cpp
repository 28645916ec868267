// Image fonts: the layers a point size and tags choose, measuring with
// scale, kerning and spacing, glyphs redrawn at other sizes, and drawing:
// order across layers, colours, the command pool's limit, golden pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "media/font_test_support.hpp"

namespace {

using namespace Kite;

// Pixels are written as alpha, red, green and blue from the highest byte down, so FF in front
// makes them opaque.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Tinting rounds each channel down by a step at most.
::testing::AssertionResult Near(std::uint32_t pixel, std::uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Each channel is taken out by itself and compared as a signed number, so a difference in one
    // cannot carry into the next. Alpha is compared like the colours.
    const int difference = static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (difference < -2 || difference > 2)
      return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
  }
  return ::testing::AssertionSuccess();
}

// Glyphs A, B and C of 6 × 8 pixels in red, green and blue frames; the
// descriptor text adds to the layer "Main" that holds them.
class ImageFontTest : public ::testing::Test {
 protected:
  ImageFontTest() {
    // The strip is 3 × 6 = 18 columns wide. The rectangles in Load and the size of the redrawn
    // strips follow from this.
    app.images[folder.file("abc.png")] = [] { return font_test::GlyphStrip(3, 6, 8, {kRed, kGreen, kBlue}); };
  }

  std::unique_ptr<ImageFont> Load(const std::string& extra) {
    const std::string path = folder.file("font.txt");
    // Main is complete before the extra commands run, so a CreateLayerFrom in them copies the
    // image, rectangles and widths as well. The advance of 7 leaves one empty column after each
    // glyph of 6, so a second glyph starts 7 columns to the right.
    test_support::write_file(path,
                             "CreateLayer Main; LayerSetImage Main abc.png;\n"
                             "LayerSetImageMap Main ('A' 'B' 'C') ((0 0 6 8) (6 0 6 8) (12 0 6 8));\n"
                             "LayerSetCharWidths Main ('A' 'B' 'C') (7 7 7); LayerSetAscent Main 8;\n" +
                                 extra);
    auto font = std::make_unique<ImageFont>(&app, path);
    EXPECT_TRUE(font->mFontData->mInitialized) << ::testing::PrintToString(app.errors);
    return font;
  }

  // The names of the layers the font draws with, in order.
  static std::vector<std::wstring> ActiveNames(ImageFont& font) {
    // The list of active layers depends on size, scale and tags, so it is brought up to date
    // before it is read. Layers are matched to their names by address, because the name is the key
    // of the map.
    font.EnsureActiveLayers();
    std::vector<std::wstring> names;
    for (const ActiveFontLayer& active : font.mActiveLayers)
      for (const auto& [name, layer] : font.mFontData->mLayerMap)
        if (layer == active.mLayer) names.push_back(name);
    return names;
  }

  test_support::TempFolder folder;
  font_test::FontTestApp app;
};

TEST_F(ImageFontTest, PointSizeAndTagsChooseTheLayers) {
  // Both ends of a point range count: Sized is used at 10 and 20 but not at 9 or 21. The -1 leaves
  // Open without an upper end. The layers come in the order the descriptor created them, not in
  // the alphabetical order of the map.
  auto font = Load(
      "CreateLayerFrom Sized Main; LayerPointRange Sized 10 20;\n"
      "CreateLayerFrom Open Main; LayerPointRange Open 15 -1;\n"
      "CreateLayerFrom Bold Main; LayerRequireTags Bold ('bold');\n"
      "CreateLayerFrom Plain Main; LayerExcludeTags Plain ('Shadow');\n");
  struct Case {
    int pointSize;
    std::vector<std::string> tags;
    std::vector<std::wstring> layers;
  };
  const Case cases[] = {
      {9, {}, {L"MAIN", L"PLAIN"}},
      {10, {}, {L"MAIN", L"SIZED", L"PLAIN"}},
      {20, {"bold"}, {L"MAIN", L"SIZED", L"OPEN", L"BOLD", L"PLAIN"}},
      {21, {"shadow"}, {L"MAIN", L"OPEN"}},
  };
  for (const Case& c : cases) {
    // The font is shared by all cases, so the tags of the last one are taken off first. Removing a
    // tag that is not set just returns false.
    for (const char* tag : {"BOLD", "SHADOW"}) font->RemoveTag(tag);
    font->SetPointSize(c.pointSize);
    for (const std::string& tag : c.tags) EXPECT_TRUE(font->AddTag(tag));
    EXPECT_EQ(ActiveNames(*font), c.layers) << c.pointSize;
  }
  EXPECT_TRUE(font->HasTag("SHADOW"));
  EXPECT_FALSE(font->HasTag("shadow")) << "only upper-case tags are found";
  // AddTag and RemoveTag accept either case, since shadow was stored as SHADOW, while HasTag
  // compares the text as given. With the tag gone Plain returns. Sized stays out because the point
  // size is still 21.
  EXPECT_TRUE(font->RemoveTag("shadow"));
  EXPECT_EQ(ActiveNames(*font), (std::vector<std::wstring>{L"MAIN", L"OPEN", L"PLAIN"}));
  EXPECT_FALSE(font->RemoveTag("shadow"));
}

TEST_F(ImageFontTest, WidthsScaleWithThePointSizeAndKerningAndSpacingCountBetweenCharacters) {
  auto font = Load("SetDefaultPointSize 16; LayerSetPointSize Main 16; LayerSetKerningPairs Main ('AB') (-2); LayerSetSpacing Main 1;");
  // The first character counts its bare width of 7. From the second on, the kerning of the pair
  // and the spacing are added, here 7 - 2 + 1 = 6, for 13 in all.
  EXPECT_EQ(font->StringWidth(L"AB"), 7 + (7 - 2 + 1));
  font->SetPointSize(12);
  EXPECT_EQ(font->CharWidth(L'A'), 5) << "7 × 12 / 16, truncated";
  // The second argument is the character before, so this measures B following A.
  EXPECT_EQ(font->CharWidthKern(L'B', L'A'), 5 + 0) << "(-2 + 1) × 0.75 truncates to 0";
  // The ascent scales like the widths: 8 × 12 / 16 = 6.
  EXPECT_EQ(font->GetAscent(), 6);
  font->SetScale(2.0);
  EXPECT_EQ(font->StringWidth(L"ABC"), 10 + 10 + 10);

  // The width a draw reports equals the measure of the same text.
  for (const std::wstring& text : {std::wstring(L"ABCAB"), std::wstring(L"A"), std::wstring()}) {
    MemoryImage canvas;
    canvas.Create(80, 30);
    Graphics g(&canvas);
    // Starting from -1 proves that the draw writes the width even for an empty text, where 0 is
    // expected. The point size of 12 and the scale of 2 set above still apply here.
    int width = -1;
    std::vector<Rect> areas;
    font->DrawStringExtended(&g, 0, 20, text, Color::White, Rect(), &areas, &width);
    EXPECT_EQ(width, font->StringWidth(text));
    EXPECT_EQ(areas.size(), text.size());
  }
}

TEST_F(ImageFontTest, GlyphsAreRedrawnOnlyAtAnotherSizeOrScale) {
  auto font = Load("LayerSetPointSize Main 10; SetDefaultPointSize 10;");
  font->EnsureActiveLayers();
  const ActiveFontLayer& own = font->mActiveLayers.front();
  EXPECT_FALSE(own.mOwnsImage);
  EXPECT_EQ(own.mImage, static_cast<MemoryImage*>(own.mLayer->mImage));

  font->SetScale(2.0);
  font->EnsureActiveLayers();
  // The entry is fetched again because bringing the layers up to date may rebuild the list, after
  // which the reference own must not be used.
  const ActiveFontLayer& redrawn = font->mActiveLayers.front();
  ASSERT_TRUE(redrawn.mOwnsImage);
  // Everything doubles: B's rectangle moves from x = 6 to 12 and grows from 6 × 8 to 12 × 16, and
  // the whole strip goes from 18 to 36 columns.
  EXPECT_EQ(redrawn.GlyphRect('B'), Rect(12, 0, 12, 16)) << "one row, characters without rectangles take no room";
  EXPECT_EQ(redrawn.mImage->GetWidth(), 36);
  auto* image = static_cast<MemoryImage*>(redrawn.mImage);
  EXPECT_TRUE(Near(image->GetBits()[12], kGreen)) << "B's frame, doubled";

  // A copy keeps its own redrawn image.
  std::unique_ptr<Font> copy(font->Duplicate());
  auto& copied = static_cast<ImageFont&>(*copy);
  // The copy shares the font data through a count, now 2, but has a redrawn image of its own, so
  // either font can be changed or destroyed without touching the other's glyphs.
  EXPECT_EQ(copied.mFontData->mRefCount, 2);
  ASSERT_EQ(copied.mActiveLayers.size(), 1u);
  EXPECT_NE(copied.mActiveLayers.front().mImage, redrawn.mImage);
}

TEST_F(ImageFontTest, AGlyphStripBeyondItsBoundIsAFontErrorAndDrawsNothing) {
  auto font = Load("");
  font->SetScale(5000.0);  // 18 columns become 90,000
  MemoryImage canvas;
  canvas.Create(20, 20);
  Graphics g(&canvas);
  int width = 0;
  font->DrawStringExtended(&g, 0, 10, L"AB", Color::White, Rect(), nullptr, &width);
  // 2 glyphs × 7 × 5000 = 70000. The width comes from the layer's numbers, so it does not need the
  // strip that could not be made.
  EXPECT_EQ(width, 70000) << "measuring is unchanged";
  EXPECT_EQ(app.errors, std::vector<std::string>{"Font Descriptor Error in " + folder.file("font.txt") +
                                                 "\r\nGlyph strip too large"});
  // The failed layer stays in the list with an empty image and empty rectangles, so code that
  // walks the active layers needs no special case for it.
  const ActiveFontLayer& active = font->mActiveLayers.front();
  EXPECT_EQ(active.mImage->GetWidth(), 0);
  EXPECT_EQ(active.GlyphRect('A'), Rect());
  for (int i = 0; i < 20 * 20; ++i) ASSERT_EQ(canvas.GetBits()[i], 0u) << i;
}

TEST_F(ImageFontTest, LayerColoursAreHeldToAChannel) {
  for (const char* colours : {"LayerSetColorMult Main (100000000 1 1 1);", "LayerSetColorAdd Main (-2 0 0 0);"}) {
    auto font = Load(colours);
    MemoryImage canvas;
    canvas.Create(10, 10);
    // The blue ground makes the second case meaningful: a black pixel can then only come from the
    // glyph, not from an untouched canvas.
    canvas.FillRect(Rect(0, 0, 10, 10), Color(0, 0, 255), 0);
    Graphics g(&canvas);
    font->DrawString(&g, 0, 9, std::string("A"), Color(200, 255, 255), Rect());
    const bool added = std::string(colours).find("Add") != std::string::npos;
    // The limit applies to the result. 200 times the huge factor is held at 255, so A keeps its
    // full red, while 200 with two full channels taken away is held at 0 and gives black. The
    // pixel is in row 1, the baseline 9 minus the ascent 8.
    EXPECT_TRUE(Near(canvas.GetBits()[1 * 10], added ? 0xFF000000u : kRed)) << colours;
  }
}

TEST_F(ImageFontTest, LayersDrawByOrderAndListedCharactersKeepTheirColours) {
  // Shadow is created after Main but has the lower base order, so it is drawn first and lies
  // underneath, one pixel right and down. Its factors turn every glyph into black at half
  // strength.
  auto font = Load(
      "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 1); LayerSetBaseOrder Shadow -10;\n"
      "LayerSetColorMult Shadow (0 0 0 0.5);\n"
      "Define NoColorCharList ('C', 'B');\n");
  MemoryImage canvas;
  canvas.Create(40, 12);
  Graphics g(&canvas);
  g.SetColor(Color(255, 255, 0));
  g.SetFont(font.get());
  g.DrawString(L"ABC", 2, 9);
  EXPECT_EQ(g.GetColor(), Color(255, 255, 0)) << "the context's colour is restored";
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_EQ(font_test::CompareWithGolden("ImageFontLayers", canvas), "");

  const std::uint32_t* bits = canvas.GetBits();
  // The text starts at x = 2, and with an advance of 7 B begins at column 9. Red times yellow
  // leaves red.
  EXPECT_TRUE(Near(bits[1 * 40 + 2], 0xFFFF0000u)) << "A tinted yellow: red";
  EXPECT_TRUE(Near(bits[1 * 40 + 9], 0xFF00FF00u)) << "B listed: its own green";

  // Narrow text draws listed characters black at the colour's alpha.
  canvas.Create(40, 12);
  font->DrawString(&g, 2, 9, std::string("B"), Color(255, 255, 0), Rect());
  EXPECT_TRUE(Near(canvas.GetBits()[1 * 40 + 2], 0xFF000000u));
}

TEST_F(ImageFontTest, NarrowTextIsBytesAndLongTextStopsAtThePool) {
  auto font = Load("LayerSetCharWidths Main ('\xE9') (4); SetCharMap ('a') ('A');");
  // On platforms where char is signed, E9 would turn into a negative number or a high character
  // code. Read as a byte it is 233, the character the descriptor gave a width of 4.
  EXPECT_EQ(font->StringWidth(std::string("\xE9\xE9")), 8) << "bytes are never sign-extended";
  EXPECT_EQ(font->StringWidth(std::string("aA")), 14) << "mapped through the character map";
  EXPECT_EQ(font->GetDefineText("undefined"), L"");

  MemoryImage canvas;
  canvas.Create(10, 10);
  Graphics g(&canvas);
  int width = 0;
  font->DrawStringExtended(&g, 0, 9, std::wstring(5000, L'A'), Color::White, Rect(), nullptr, &width);
  // That is 28672 for a text of 5000 characters. Code that places something after a very long text
  // must know that the reported width stops there.
  EXPECT_EQ(width, 4096 * 7) << "glyphs past the 4096th neither draw nor advance";

  // A font whose descriptor failed draws nothing and measures 0.
  test_support::write_file(folder.file("bad.txt"), "Nonsense;");
  // A failed descriptor still leaves an object that can be called. Measuring and drawing then act
  // as if the text were empty, and the width is set to 0 rather than left at -1.
  ImageFont bad(&app, folder.file("bad.txt"));
  EXPECT_EQ(bad.StringWidth(L"ABC"), 0);
  width = -1;
  bad.DrawStringExtended(&g, 0, 9, L"ABC", Color::White, Rect(), nullptr, &width);
  EXPECT_EQ(width, 0);
}

}  // namespace
