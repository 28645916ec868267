// A system font draws each glyph over its ink only. The pixels must be those
// of drawing the whole cell of its glyph sheet, as an image font laid out by
// cells draws them from the same sheet: compared on installed and fixed
// fonts, several colours, clips, canvases and both draw modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/SysFont.hpp"
#include "media/font_test_support.hpp"

namespace {

using namespace Kite;

// An image font over the system font's glyph sheet with every glyph's whole
// cell as its rectangle: twice the width of "W" by twice the height, drawn a
// quarter cell left of and half a height above the pen.
std::unique_ptr<ImageFont> CellFont(SysFont& font) {
  MemoryImage probe;
  probe.Create(1, 1);
  Graphics g(&probe);
  font.DrawString(&g, 0, 0, L" ", Color::White, Rect());  // makes the sheet
  const FontLayer& inked = font.mGlyphFont->mFontData->mLayerList.front();
  auto cells = std::make_unique<ImageFont>(static_cast<MemoryImage*>(inked.mImage));
  FontLayer& layer = cells->mFontData->mLayerList.front();
  layer.mAscent = font.GetAscent();
  layer.mHeight = font.GetHeight();
  const int cell = 2 * font.CharWidth(L'W');
  int index = 0;
  for (const auto& range : {std::pair{31, 255}, std::pair{0x400, 0x4FF}})
    for (int code = range.first; code <= range.second; ++code, ++index) {
      CharData& data = layer.CharAt(static_cast<std::uint16_t>(code));
      data.mImageRect = Rect(index * cell, 0, cell, 2 * font.GetHeight());
      data.mWidth = font.CharWidth(static_cast<wchar_t>(code));
      data.mOffset = Point{-(cell / 4), -(font.GetHeight() / 2)};
    }
  cells->EnsureActiveLayers();
  return cells;
}

struct Canvas {
  const char* name;
  std::uint32_t fill;
};

std::vector<std::uint32_t> Drawn(Font& font, const Canvas& canvas, const Color& colour, const Rect& clip, int mode) {
  MemoryImage image;
  image.Create(90, 40);
  std::uint32_t* bits = image.GetBits();
  for (int i = 0; i < 90 * 40; ++i) bits[i] = canvas.fill ^ static_cast<std::uint32_t>(i * 0x010203 & 0x3F3F3F);
  image.NoteBitsChanged();
  Graphics g(&image);
  g.SetFont(&font);
  g.SetColor(colour);
  g.SetDrawMode(mode);
  g.ClipRect(clip.x, clip.y, clip.width, clip.height);
  g.DrawString(L"Hi, W\u0416 g\u00E9!\u0451", 2, 14);
  g.DrawString(L"Tide & wave", -3, 33);
  return std::vector<std::uint32_t>(bits, bits + 90 * 40);
}

void ExpectSamePixels(SysFont& font, const std::string& name) {
  auto cells = CellFont(font);
  const Canvas canvases[] = {{"opaque", 0xFF2A5C80}, {"clear", 0x00000000}, {"translucent", 0x80C04020}};
  const Color colours[] = {Color::White, Color(250, 214, 96), Color(128, 128, 128, 200), Color(255, 0, 0, 60)};
  const Rect clips[] = {Rect(0, 0, 90, 40), Rect(5, 9, 40, 21)};
  for (const Canvas& canvas : canvases)
    for (const Color& colour : colours)
      for (const Rect& clip : clips)
        for (int mode : {0, 1})
          ASSERT_EQ(Drawn(font, canvas, colour, clip, mode), Drawn(*cells, canvas, colour, clip, mode))
              << name << " on " << canvas.name << ", colour " << colour.ToARGB() << std::hex << ", clip " << clip.x
              << ", mode " << mode;
}

TEST(SysFontInk, InstalledFontsDrawTheirCellsPixels) {
  SysFont regular("DejaVu Sans", 12, false, false, false);
  ExpectSamePixels(regular, "DejaVu Sans 12");
  SysFont bold("DejaVu Serif", 9, true, true, false);
  ExpectSamePixels(bold, "DejaVu Serif 9 bold italic");
  EXPECT_EQ(regular.mGlyphFont->mFontData->mLayerList.front().FindChar(' ')->mImageRect.width, 0)
      << "a blank has no ink to draw";
}

TEST(SysFontInk, AFixedFontDrawsItsCellsPixels) {
  font_test::FixedSystemFonts fixed;
  SysFont font("Arial", 12, false, false, false);
  ExpectSamePixels(font, "fixed");
}

}  // namespace
