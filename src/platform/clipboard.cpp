/*
 * Moves text between SDL's UTF-8 clipboard and ANSI or wide strings; both readers share one fetch
 * and differ in the conversion.
 */
#include "platform/clipboard.hpp"

#include <SDL.h>

#include "platform/code_page.hpp"
#include "platform/window.hpp"

namespace platform {

namespace {

// The clipboard's text as SDL keeps it, in UTF-8.
bool clipboard_utf8(std::string& utf8) {
  utf8.clear();
  if (!start_windowing()) return false;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return false;
  utf8 = text;
  // SDL allocated this text, so SDL_free releases it once copied.
  SDL_free(text);
  return true;
}

}  // namespace

bool set_clipboard_text(const std::string& ansi) {
  if (!start_windowing()) return false;
  return SDL_SetClipboardText(ansi_to_utf8(ansi).c_str()) == 0;
}

bool clipboard_text(std::string& ansi) {
  std::string utf8;
  const bool opened = clipboard_utf8(utf8);
  // After a failed fetch utf8 is empty, and so is the result.
  ansi = utf8_to_ansi(utf8);
  return opened;
}

bool clipboard_unicode_text(std::wstring& text) {
  std::string utf8;
  const bool opened = clipboard_utf8(utf8);
  text = utf8_to_wide(utf8);
  return opened;
}

}  // namespace platform
