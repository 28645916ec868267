#include "platform/clipboard.hpp"

#include <SDL.h>

#include "platform/code_page.hpp"
#include "platform/window.hpp"

namespace platform {

bool set_clipboard_text(const std::string& ansi) {
  if (!start_windowing()) return false;
  return SDL_SetClipboardText(ansi_to_utf8(ansi).c_str()) == 0;
}

bool clipboard_text(std::string& ansi) {
  ansi.clear();
  if (!start_windowing()) return false;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return false;
  ansi = utf8_to_ansi(text);
  SDL_free(text);
  return true;
}

}  // namespace platform
