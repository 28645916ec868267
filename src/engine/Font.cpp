/*
 * Fallback text behaviour for fonts that override little: zero widths, no kerning, no drawing, and
 * scaling that merely duplicates.
 */
#include "engine/Font.hpp"

namespace Kite {

int Font::StringWidth(const std::wstring&) { return 0; }

int Font::CharWidth(wchar_t c) { return StringWidth(std::wstring(1, c)); }

int Font::CharWidthKern(wchar_t c, wchar_t) { return CharWidth(c); }

Font* Font::DuplicateScaled(double) { return Duplicate(); }

void Font::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) {}

}  // namespace Kite
