// Font descriptors: the input is read as a descriptor file into an image
// font (without an application no layer image can load), which then
// measures and draws text at its own size and at another.
#include <cstdint>
#include <string>

#include "engine/Graphics.hpp"
#include "engine/ImageFont.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("font.txt", data, size);
  Kite::ImageFont font(static_cast<Kite::KiteAppBase*>(nullptr), path);
  Kite::MemoryImage canvas;
  canvas.Create(32, 16);
  Kite::Graphics g(&canvas);
  const std::wstring text = L"Ag, \u0416\u00E9";
  for (int pointSize : {font.GetPointSize(), 7}) {
    font.SetPointSize(pointSize);
    font.StringWidth(text);
    font.DrawString(&g, 1, 12, text, Kite::Color::White, Kite::Rect());
  }
  return 0;
}
