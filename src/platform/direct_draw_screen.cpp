#include "platform/direct_draw_screen.hpp"

#include <SDL.h>

#include <map>

#include "platform/sdl_window.hpp"

namespace platform {

namespace {

struct Screen {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

std::map<SDL_Window*, Screen>& screens() {
  static std::map<SDL_Window*, Screen> made;
  return made;
}

void Forget(SDL_Window* window) {
  const auto found = screens().find(window);
  if (found == screens().end()) return;
  if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
  if (found->second.renderer != nullptr) SDL_DestroyRenderer(found->second.renderer);
  screens().erase(found);
}

// The window's renderer and a streaming texture of the size, made on first use.
Screen* ScreenOf(SDL_Window* window, int width, int height) {
  Screen& screen = screens()[window];
  if (screen.renderer == nullptr) {
    add_window_destroy_hook(Forget);
    screen.renderer = SDL_CreateRenderer(window, -1, 0);
    if (screen.renderer == nullptr) {
      screens().erase(window);
      return nullptr;
    }
  }
  if (screen.texture == nullptr || screen.width != width || screen.height != height) {
    if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
    screen.texture =
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    screen.width = width;
    screen.height = height;
    if (screen.texture == nullptr) return nullptr;
  }
  return &screen;
}

}  // namespace

bool on_screen_thread() {
  const unsigned long main = main_thread_sdl_id();
  return main != 0 && SDL_ThreadID() == main;
}

bool show_in_window(WindowHandle window, int width, int height,
                    const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  SDL_Window* sdl = sdl_window(window);
  if (sdl == nullptr || width <= 0 || height <= 0) return false;
  Screen* screen = ScreenOf(sdl, width, height);
  if (screen == nullptr) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(screen->texture, nullptr, &pixels, &pitch) != 0) return false;
  fill(static_cast<std::uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(screen->texture);
  SDL_RenderClear(screen->renderer);
  SDL_RenderCopy(screen->renderer, screen->texture, nullptr, nullptr);
  SDL_RenderPresent(screen->renderer);
  return true;
}

}  // namespace platform
