#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace Kite {

class Graphics;

// The base of the engine's fonts (the bitmap font and the system font): the
// four metrics a font sets when it loads, and the measuring and drawing that
// text layout (Graphics::WriteString, WriteWordWrapped) calls. A font draws its
// glyphs through the context it is given, so translation and clip apply.
class Font {
 public:
  Font() = default;
  Font(const Font& other) = default;
  Font& operator=(const Font&) = delete;
  virtual ~Font() = default;

  virtual int GetAscent() { return mAscent; }
  virtual int GetAscentPadding() { return mAscentPadding; }
  virtual int GetDescent() { return mHeight - mAscent; }
  virtual int GetHeight() { return mHeight; }
  virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
  virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }
  virtual int StringWidth(const std::wstring& text);
  virtual int CharWidth(wchar_t c);
  // The advance of c after previous; without kerning, CharWidth.
  virtual int CharWidthKern(wchar_t c, wchar_t previous);
  // Draws the text with its baseline at y, leaving the context's colour,
  // colorize flag and draw mode as it found them.
  virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                          const Rect& clipRect);
  // A new font equal to this one, owned by the caller.
  virtual Font* Duplicate() = 0;
  // A new font of the same face with its sizes scaled (0 < scale), owned by
  // the caller; a font that cannot be resized gives a copy at its own size.
  virtual Font* DuplicateScaled(double scale);

  std::int32_t mAscent = 0;
  std::int32_t mAscentPadding = 0;  // part of the ascent word wrapping leaves out above the first line
  std::int32_t mHeight = 0;
  std::int32_t mLineSpacingOffset = 0;
};

}  // namespace Kite
