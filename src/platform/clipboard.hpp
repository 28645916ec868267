#pragma once

#include <string>

// The clipboard's text, as ANSI (windows-1251) text.
namespace platform {

// False when the clipboard cannot be opened.
bool set_clipboard_text(const std::string& ansi);
bool clipboard_text(std::string& ansi);
// The clipboard's text as Unicode; false when the clipboard cannot be opened.
bool clipboard_unicode_text(std::wstring& text);

}  // namespace platform
