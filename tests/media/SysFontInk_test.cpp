// A system font keeps only each glyph's ink, packed on its sheet. The pixels
// must be those of drawing whole cells rendered straight from the system
// font: compared on installed and fixed fonts, several colours, clips,
// canvases and both draw modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/SysFont.hpp"
#include "media/font_test_support.hpp"
#include "platform/system_font.hpp"

namespace {

using namespace Kite;

// The reference: an image font over a sheet of whole cells side by side,
// rendered straight from the system font at the pen the system font uses
// (twice the width of "W" by twice the height, a quarter cell in and half a
// height down), every glyph's cell its rectangle.
struct CellFont {
  MemoryImage sheet;
  std::unique_ptr<ImageFont> font;
};

std::unique_ptr<CellFont> CellsOf(SysFont& font, const std::string& face, bool bold, bool italic) {
  const std::unique_ptr<platform::SystemFont> system =
      platform::open_system_font({face, font.mPixelHeight, bold, italic, false});
  const int cell = 2 * font.CharWidth(L'W'), height = 2 * font.GetHeight();
  const std::pair<int, int> ranges[] = {{31, 255}, {0x400, 0x4FF}};
  const int width = ((255 - 31 + 1) + 256) * cell;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
  int index = 0;
  for (const auto& [first, last] : ranges)
    for (int code = first; code <= last; ++code, ++index)
      system->draw(static_cast<char32_t>(code), index * cell + cell / 4, font.GetHeight() / 2, coverage.data(), width,
                   height);
  auto cells = std::make_unique<CellFont>();
  cells->sheet.Create(width, height);
  std::uint32_t* bits = cells->sheet.GetBits();
  for (std::size_t i = 0; i < coverage.size(); ++i) bits[i] = static_cast<std::uint32_t>(coverage[i]) << 24 | 0xFFFFFF;
  cells->sheet.NoteBitsChanged();
  cells->font = std::make_unique<ImageFont>(&cells->sheet);
  FontLayer& layer = cells->font->mFontData->mLayerList.front();
  layer.mAscent = font.GetAscent();
  layer.mHeight = font.GetHeight();
  index = 0;
  for (const auto& [first, last] : ranges)
    for (int code = first; code <= last; ++code, ++index) {
      CharData& data = layer.CharAt(static_cast<std::uint16_t>(code));
      data.mImageRect = Rect(index * cell, 0, cell, height);
      data.mWidth = font.CharWidth(static_cast<wchar_t>(code));
      data.mOffset = Point{-(cell / 4), -(font.GetHeight() / 2)};
    }
  cells->font->EnsureActiveLayers();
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

void ExpectSamePixels(SysFont& font, const std::string& face, bool bold, bool italic) {
  const std::string name = face + (bold ? " bold" : "") + (italic ? " italic" : "");
  auto cells = CellsOf(font, face, bold, italic);
  const Canvas canvases[] = {{"opaque", 0xFF2A5C80}, {"clear", 0x00000000}, {"translucent", 0x80C04020}};
  const Color colours[] = {Color::White, Color(250, 214, 96), Color(128, 128, 128, 200), Color(255, 0, 0, 60)};
  const Rect clips[] = {Rect(0, 0, 90, 40), Rect(5, 9, 40, 21)};
  for (const Canvas& canvas : canvases)
    for (const Color& colour : colours)
      for (const Rect& clip : clips)
        for (int mode : {0, 1})
          ASSERT_EQ(Drawn(font, canvas, colour, clip, mode), Drawn(*cells->font, canvas, colour, clip, mode))
              << name << " on " << canvas.name << ", colour " << colour.ToARGB() << std::hex << ", clip " << clip.x
              << ", mode " << mode;
}

TEST(SysFontInk, InstalledFontsDrawTheirCellsPixels) {
  SysFont regular("DejaVu Sans", 12, false, false, false);
  ExpectSamePixels(regular, "DejaVu Sans", false, false);
  SysFont bold("DejaVu Serif", 9, true, true, false);
  ExpectSamePixels(bold, "DejaVu Serif", true, true);
  EXPECT_EQ(regular.mGlyphFont->mFontData->mLayerList.front().FindChar(' ')->mImageRect.width, 0)
      << "a blank has no ink to draw";
}

TEST(SysFontInk, AFixedFontDrawsItsCellsPixels) {
  font_test::FixedSystemFonts fixed;
  SysFont font("Arial", 12, false, false, false);
  ExpectSamePixels(font, "Arial", false, false);
}

}  // namespace
