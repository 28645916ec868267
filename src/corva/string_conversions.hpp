#pragma once

#include <string>

// Conversions between narrow text (bytes in a code page, the ANSI code page
// windows-1251 unless said otherwise) and wide text. Characters a code page
// lacks become "?".
namespace corva {

// Converts count wide characters into out in the code page (platform::cp_acp,
// platform::cp_utf8, or a code page number). Returns the number of bytes
// written, or -1 when the conversion fails (out is then left as it was).
int wide_to_multibyte(const wchar_t* text, int count, std::string& out, unsigned code_page);

// Converts count bytes of the ANSI code page into out. Returns the number of
// wide characters, or -1 when the conversion fails (out is then left as it was).
int multibyte_to_wide(const char* text, int count, std::wstring& out);

// The two above for whole strings in the ANSI code page.
std::string narrow_string(const std::wstring& text);
std::wstring widen_string(const std::string& text);

// The decimal text of a number as wide text.
std::wstring to_wstring(int value);

}  // namespace corva
