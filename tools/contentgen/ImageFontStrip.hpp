#pragma once

#include <string>

#include "Palette.hpp"

namespace contentgen {

class ContentFolder;

// How an image font's glyphs are drawn: DejaVu Sans Bold at a size, filled,
// with an outline when outline_width is above 0.
struct ImageFontLook {
  std::string name;     // the files "data/Gui/Fonts/<name>.png" and ".txt"
  std::string purpose;  // the descriptor's first words
  std::string colours;  // the descriptor's words on the colours
  double size = 0;
  Rgba fill;
  Rgba outline;
  double outline_width = 0;
};

// The printable ASCII characters in one strip, and the descriptor that maps
// the characters to their places.
void write_image_font(const ContentFolder& folder, const ImageFontLook& look);

}  // namespace contentgen
