#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/system_font.hpp"
#include "support/TempFolder.hpp"

namespace font_test {

// An image of the size with every pixel from the function of (x, y).
Kite::MemoryImage* MakeImage(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// A strip of `count` glyphs, each `width` × `height`: an opaque frame of the
// glyph's colour around a transparent inside, so that positions show.
Kite::MemoryImage* GlyphStrip(int count, int width, int height, const std::vector<std::uint32_t>& colors);

// An application whose images are made by the test and whose error boxes are
// recorded instead of shown.
class FontTestApp : public Kite::KiteAppBase {
 public:
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }
  // A new copy of the image registered under the name; null for other names.
  Kite::MemoryImage* GetImage(const std::string& fileName, bool commitBits) override;

  std::map<std::string, std::function<Kite::MemoryImage*()>> images;
  std::map<std::string, int> loads;  // how often each name was read
  std::vector<std::string> errors;
};

// A system font of fixed metrics in place of the installed fonts while it
// lives: every character 6 pixels wide ("W" 9, "&" 5, none from U+2000 on),
// ascent 8, height 11 (whatever the size asked for); a character is drawn as
// a filled box of its advance minus one from the ascent's top to the baseline.
class FixedSystemFonts {
 public:
  FixedSystemFonts();
  ~FixedSystemFonts();
  FixedSystemFonts(const FixedSystemFonts&) = delete;
  FixedSystemFonts& operator=(const FixedSystemFonts&) = delete;

  // Every request made while the fonts were installed.
  static std::vector<platform::SystemFontRequest>& requests();

 private:
  platform::SystemFontOpener previous;
};

// "" when the image matches tests/media/golden/<name>.png.
std::string CompareWithGolden(const std::string& name, Kite::MemoryImage& image);

}  // namespace font_test
