/*
 * Answers questions about the first display through SDL, leaving the outputs untouched on failure,
 * and keeps a replaceable screen saver query that is never null.
 */
#include "platform/desktop.hpp"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {

ScreenSaverState no_screen_saver() { return {}; }

std::atomic<ScreenSaverQuery> screen_saver_query{no_screen_saver};

}  // namespace

bool screen_size(int& width, int& height) {
  SDL_DisplayMode mode;
  if (!start_windowing() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

bool work_area(ScreenRect& area) {
  SDL_Rect bounds;
  if (!start_windowing() || SDL_GetDisplayUsableBounds(0, &bounds) != 0) return false;
  // SDL gives a size, ScreenRect takes edges: y 30 and height 1050 become bottom 1080.
  area = ScreenRect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  return true;
}

bool has_display_mode(int width, int height) {
  if (!start_windowing()) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    // The test is 24 bits, not 32, since SDL counts 24 for formats with an unused byte.
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height &&
        SDL_BITSPERPIXEL(mode.format) >= 24)
      return true;
  }
  return false;
}

ScreenSaverState screen_saver_state() { return screen_saver_query.load()(); }

ScreenSaverQuery set_screen_saver_query(ScreenSaverQuery query) {
  return screen_saver_query.exchange(query != nullptr ? query : no_screen_saver);
}

}  // namespace platform
