// Font width lists: the input is read as the list of widths over a strip of
// glyphs, and the font measures and draws text unscaled and scaled (which
// redraws the glyphs into a strip of their scaled widths).
#include <cstdint>
#include <string>

#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("widths.txt", data, size);
  Kite::MemoryImage glyphs;
  glyphs.Create(96, 12);
  std::uint32_t* bits = glyphs.GetBits();
  for (int i = 0; i < 96 * 12; ++i) bits[i] = (i % 7 == 0 ? 0xFF000000u : 0x80000000u) | static_cast<std::uint32_t>(i);
  glyphs.NoteBitsChanged();
  Kite::ImageFont font(&glyphs, path);
  Kite::MemoryImage canvas;
  canvas.Create(32, 16);
  Kite::Graphics g(&canvas);
  const std::string text = "Ag, aZ\xE9";
  for (double scale : {1.0, 2.5}) {
    font.SetScale(scale);
    font.StringWidth(text);
    font.DrawString(&g, 1, 12, text, Kite::Color(200, 100, 50), Kite::Rect());
  }
  return 0;
}
