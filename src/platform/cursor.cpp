/*
 * Wraps SDL cursors in CursorObject handles, either system ones cached by identifier or ones built
 * from pixels and owned by the caller. A non-null pixels field marks the second kind, and
 * destroy_cursor relies on it. The functions that call SDL first make sure that windowing has
 * started, and give up quietly when it has not.
 */
#include "platform/cursor.hpp"

#include <SDL.h>

#include <map>

#include "platform/window.hpp"

namespace platform {

struct CursorObject {
  SDL_Cursor* cursor = nullptr;
  SDL_Surface* pixels = nullptr;  // kept while the cursor lives
};

namespace {

bool system_cursor_of(int identifier, SDL_SystemCursor& id) {
  switch (identifier) {
    case IDC_ARROW: id = SDL_SYSTEM_CURSOR_ARROW; return true;
    case IDC_IBEAM: id = SDL_SYSTEM_CURSOR_IBEAM; return true;
    case IDC_WAIT: id = SDL_SYSTEM_CURSOR_WAIT; return true;
    case IDC_SIZENWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; return true;
    case IDC_SIZENESW: id = SDL_SYSTEM_CURSOR_SIZENESW; return true;
    case IDC_SIZEWE: id = SDL_SYSTEM_CURSOR_SIZEWE; return true;
    case IDC_SIZENS: id = SDL_SYSTEM_CURSOR_SIZENS; return true;
    case IDC_SIZEALL: id = SDL_SYSTEM_CURSOR_SIZEALL; return true;
    case IDC_NO: id = SDL_SYSTEM_CURSOR_NO; return true;
    default: return false;
  }
}

}  // namespace

CursorHandle load_cursor(int identifier) {
  // Handles point into this map; std::map never moves its nodes, so they stay valid as more
  // cursors are loaded.
  static std::map<int, CursorObject> loaded;
  SDL_SystemCursor id;
  if (!system_cursor_of(identifier, id) || !start_windowing()) return nullptr;
  CursorObject& object = loaded[identifier];
  // A failed creation leaves a null entry, so the next call tries again.
  if (object.cursor == nullptr) object.cursor = SDL_CreateSystemCursor(id);
  return object.cursor != nullptr ? &object : nullptr;
}

CursorHandle create_cursor(const std::uint32_t* argb, int width, int height, int hot_x, int hot_y) {
  if (argb == nullptr || !start_windowing()) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  // Copied row by row, because the surface's pitch may exceed width * 4 while the source rows are
  // packed.
  for (int y = 0; y < height; ++y)
    SDL_memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, argb + y * width, width * 4u);
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
  if (cursor == nullptr) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return new CursorObject{cursor, surface};
}

void destroy_cursor(CursorHandle cursor) {
  if (cursor == nullptr || cursor->pixels == nullptr) return;  // system cursors stay
  SDL_FreeCursor(cursor->cursor);
  SDL_FreeSurface(cursor->pixels);
  delete cursor;
}

void set_cursor(CursorHandle cursor) {
  if (!start_windowing()) return;
  if (cursor == nullptr) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // The image is set before showing, so a hidden cursor does not reappear with its old shape.
  SDL_SetCursor(cursor->cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

bool cursor_showing() { return start_windowing() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void show_cursor(bool show) {
  if (start_windowing()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
