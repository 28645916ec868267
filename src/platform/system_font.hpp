#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// What a system font is asked for: a face name matched against the installed
// fonts, and a character height in pixels (the em, not the cell).
struct SystemFontRequest {
  std::string face;
  int pixel_height = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// An installed font at one size. Metrics are whole pixels; text is drawn as
// 8-bit coverage of white on black, overlapping glyphs keeping the larger
// coverage.
class SystemFont {
 public:
  virtual ~SystemFont() = default;
  virtual int ascent() const = 0;
  // The cell height: ascent plus descent.
  virtual int height() const = 0;
  // The advance of one character; 0 for one the font cannot show.
  virtual int advance(char32_t code) = 0;
  // Draws the character with the top of its cell at (x, top) into the
  // coverage buffer of width × height bytes, row after row; what falls
  // outside is cut.
  virtual void draw(char32_t code, int x, int top, std::uint8_t* coverage, int width, int height) = 0;
};

// The installed font that best matches the request; a face that is not
// installed gives the closest match, so this fails only when no font at all
// can be opened.
std::unique_ptr<SystemFont> open_system_font(const SystemFontRequest& request);

// Replaces the opener (tests: fonts of fixed metrics); returns the previous one.
using SystemFontOpener = std::unique_ptr<SystemFont> (*)(const SystemFontRequest& request);
SystemFontOpener set_system_font_opener(SystemFontOpener opener);

}  // namespace platform
