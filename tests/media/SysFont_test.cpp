// System fonts: metrics and measuring from the system font, the glyph sheet
// built at the first draw, copies, and one font really installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/SysFont.hpp"
#include "media/font_test_support.hpp"

namespace {

using namespace Kite;

class SysFontTest : public ::testing::Test {
 protected:
  font_test::FixedSystemFonts fixed;
};

TEST_F(SysFontTest, MeasuresThroughTheSystemFontWithoutAGlyphSheet) {
  SysFont font("Arial", 12, true, false, true);
  ASSERT_EQ(fixed.requests().size(), 1u);
  const platform::SystemFontRequest& asked = fixed.requests()[0];
  EXPECT_EQ(asked.face, "Arial");
  EXPECT_EQ(asked.pixel_height, 16) << "12 points at 96 pixels per inch";
  EXPECT_TRUE(asked.bold);
  EXPECT_TRUE(asked.underline);
  EXPECT_EQ(font.GetAscent(), 8);
  EXPECT_EQ(font.GetHeight(), 11);

  EXPECT_EQ(font.StringWidth(L""), 0);
  EXPECT_EQ(font.StringWidth(L"a&b"), 6 + 5 + 6) << "an ampersand is a character";
  EXPECT_EQ(font.StringWidth(L"ab\r\nWWW\nc"), 27) << "the widest line";
  EXPECT_EQ(font.CharWidth(L'W'), 9);
  EXPECT_EQ(font.mGlyphFont, nullptr);
}

// The text of the sheet test, drawn in one string or in two.
void DrawSample(Font& font, MemoryImage& canvas, bool latin_first) {
  canvas.Create(120, 20);
  Graphics g(&canvas);
  g.SetFont(&font);
  g.SetColor(Color(255, 0, 0));
  if (latin_first) {
    g.DrawString(L"Hi ", 3, 12);
    g.DrawString(L"\u0416!\u2022", 3 + font.StringWidth(L"Hi "), 12);
  } else {
    g.DrawString(L"Hi \u0416!\u2022", 3, 12);
  }
}

TEST_F(SysFontTest, TheFirstDrawBuildsTheGlyphSheetOfTheRangesItsTextNeeds) {
  SysFont font(nullptr, "Arial Unicode MS", 10, 0, false, false, false);
  MemoryImage canvas;
  DrawSample(font, canvas, false);
  EXPECT_EQ(font_test::CompareWithGolden("SystemFontText", canvas), "");

  ASSERT_NE(font.mGlyphFont, nullptr);
  const FontLayer& layer = font.mGlyphFont->mFontData->mLayerList.front();
  // The bullet, of no range, has a block of its own: the fixed font has no
  // glyph for it, so nothing stands in its place.
  for (int block = 0; block < 256; ++block)
    EXPECT_EQ(layer.mCharData[block] != nullptr, block == 0 || block == 4 || block == 0x20) << block;
  // Only each glyph's ink is kept, packed in rows a pixel apart on a sheet
  // of its own: the fixed font's box of 5 × 8, placed where its pen put it.
  EXPECT_EQ(layer.FindChar(31)->mImageRect, Rect(0, 0, 5, 8));
  EXPECT_EQ(layer.FindChar(32)->mImageRect, Rect(6, 0, 5, 8)) << "the next glyph a pixel further on";
  EXPECT_EQ(layer.FindChar(0x400)->mImageRect.height, 8);
  EXPECT_EQ(layer.FindChar(31)->mOffset.x, 0);
  EXPECT_EQ(layer.FindChar(30)->mWidth, 0) << "codes below 31 have no glyph";
  EXPECT_EQ(layer.FindChar('A')->mOffset.x, 0);
  EXPECT_EQ(layer.FindChar('A')->mOffset.y, 0);
  // The rest of Latin-1 is rendered the first time text holds one of it.
  EXPECT_EQ(layer.FindChar(0xE9)->mWidth, 0);
  Graphics g(&canvas);
  g.SetFont(&font);
  g.DrawString(L"caf\u00E9", 3, 12);
  for (int code = 127; code < 256; ++code)
    EXPECT_EQ(layer.FindChar(static_cast<std::uint16_t>(code))->mWidth, font.CharWidth(static_cast<wchar_t>(code)));

  // A copy measures alike and builds a sheet of its own when it draws.
  std::unique_ptr<Font> copy(font.Duplicate());
  auto& copied = static_cast<SysFont&>(*copy);
  EXPECT_EQ(copied.mGlyphFont, nullptr);
  EXPECT_EQ(copied.GetHeight(), font.GetHeight());
  EXPECT_EQ(fixed.requests().back().face, "Arial Unicode MS");
}

// ASCII text alone leaves the Cyrillic range off the sheet; the first string
// that needs it adds it below the glyphs already placed, which stay where
// they were, and the text looks as when both ranges came at once. A
// character of no range (windows-1252's "Œ", "€", "‰") joins the sheet alone
// when text first holds it: its own glyph, not the Latin-1 glyph of its low
// byte ("R" for "Œ"), which the glyph font falls back on.
TEST_F(SysFontTest, LaterRangesAndCharactersJoinTheSheetWhenTextFirstNeedsThem) {
  SysFont font(nullptr, "Arial Unicode MS", 10, 0, false, false, false);
  MemoryImage latin;
  latin.Create(40, 20);
  Graphics g(&latin);
  g.SetFont(&font);
  g.DrawString(L"Hi", 3, 12);
  const FontLayer& layer = font.mGlyphFont->mFontData->mLayerList.front();
  EXPECT_EQ(layer.mCharData[4], nullptr);
  const Rect a = layer.FindChar('A')->mImageRect;
  const int latin_height = font.mGlyphFont->mActiveLayers.front().mImage->GetHeight();

  MemoryImage both_at_once, latin_first;
  DrawSample(font, latin_first, true);
  ASSERT_NE(layer.mCharData[4], nullptr);
  EXPECT_EQ(layer.FindChar('A')->mImageRect, a);
  EXPECT_GT(layer.FindChar(0x416)->mImageRect.y, latin_height - 1) << "below the Latin glyphs";
  SysFont fresh(nullptr, "Arial Unicode MS", 10, 0, false, false, false);
  DrawSample(fresh, both_at_once, false);
  EXPECT_EQ(std::vector<std::uint32_t>(latin_first.GetBits(), latin_first.GetBits() + 120 * 20),
            std::vector<std::uint32_t>(both_at_once.GetBits(), both_at_once.GetBits() + 120 * 20));

  EXPECT_EQ(layer.mCharData[1], nullptr);
  const Rect r = layer.FindChar('R')->mImageRect;
  g.DrawString(L"\u0152", 3, 12);
  ASSERT_NE(layer.mCharData[1], nullptr) << "the block of U+0152 is made";
  EXPECT_EQ(layer.FindChar(0x152)->mWidth, font.CharWidth(L'\u0152'));
  EXPECT_NE(layer.FindChar(0x152)->mImageRect, r) << "a glyph of its own on the sheet";
  EXPECT_EQ(layer.FindChar('R')->mImageRect, r) << "the glyphs placed before stay";
  EXPECT_EQ(layer.FindChar(0x153)->mWidth, 0) << "its neighbours wait until text holds them";
}

// A scaled copy asks the system font for the share of the character height
// and takes the metrics of what it gets.
TEST_F(SysFontTest, AScaledCopyAsksForItsShareOfTheCharacterHeight) {
  SysFont font("Arial", 12, true, false, false);
  std::unique_ptr<Font> smaller(font.DuplicateScaled(0.75));
  ASSERT_NE(dynamic_cast<SysFont*>(smaller.get()), nullptr);
  const platform::SystemFontRequest& asked = fixed.requests().back();
  EXPECT_EQ(asked.face, "Arial");
  EXPECT_EQ(asked.pixel_height, 12) << "three quarters of 16 pixels";
  EXPECT_TRUE(asked.bold);
  EXPECT_EQ(static_cast<SysFont&>(*smaller).mPixelHeight, 12);
  EXPECT_EQ(smaller->GetHeight(), 11) << "the fixed font's, whatever the size";
}

// The installed fonts through fontconfig and FreeType: any face name finds a
// font, and text has width and coverage.
TEST(InstalledSysFont, FindsAFontForAnyFaceAndDrawsIt) {
  SysFont font("No Such Face", 12, false, false, false);
  EXPECT_GT(font.GetHeight(), 12);
  EXPECT_GT(font.GetAscent(), 0);
  EXPECT_GT(font.StringWidth(L"Hello"), font.StringWidth(L"Hell"));
  MemoryImage canvas;
  canvas.Create(60, 24);
  Graphics g(&canvas);
  font.DrawString(&g, 2, 18, L"Hello", Color::White, Rect());
  const std::uint32_t* bits = canvas.GetBits();
  int covered = 0;
  for (int i = 0; i < 60 * 24; ++i) covered += (bits[i] >> 24) != 0;
  EXPECT_GT(covered, 20);

  // Smaller at a share of the size; "Œ" drawn as itself, not as "R".
  std::unique_ptr<Font> half(font.DuplicateScaled(0.5));
  EXPECT_LT(half->StringWidth(L"Hello"), font.StringWidth(L"Hello"));
  EXPECT_LT(half->GetHeight(), font.GetHeight());
  const auto drawn = [&font](const std::wstring& text) {
    MemoryImage letter;
    letter.Create(24, 24);
    Graphics g(&letter);
    font.DrawString(&g, 2, 18, text, Color::White, Rect());
    return std::vector<std::uint32_t>(letter.GetBits(), letter.GetBits() + 24 * 24);
  };
  EXPECT_NE(drawn(L"\u0152"), drawn(L"R"));
}

}  // namespace
