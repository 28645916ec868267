#pragma once

#include <string>

namespace corva::kite::xml {

// Replaces every character that would end or change an attribute value or a
// text when the file is read back: "&" by "&amp;", '"' by "&quot;", "<" by
// "&lt;", ">" by "&gt;", "'" by "&apos;" and a line feed by "&cr;". The
// engine's parser turns each of them back into its character.
std::string escape_markup(const std::string& text);
std::wstring escape_markup(const std::wstring& text);

}  // namespace corva::kite::xml
