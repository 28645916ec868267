#pragma once

#include <string>

namespace Kite {
class Font;
}

namespace corva::kite {

// The text as it fits the width in the font on one line: whole when it
// fits, else its beginning followed by "..." (the longest beginning that
// fits with it; "..." alone when none does).
std::wstring cut_to_width(Kite::Font& font, const std::wstring& text, int width);

}  // namespace corva::kite
