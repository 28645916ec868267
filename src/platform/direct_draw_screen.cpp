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
  bool software = false;  // the renderer draws in memory, where a clear is a whole-window fill
};

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
    screen.software = IsSoftware(screen.renderer);
  }
  if (screen.texture == nullptr || screen.width != width || screen.height != height) {
    if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
    // The pixels are opaque: a texture without alpha is copied, not blended,
    // and in the window's own layout the software renderer copies it row by row.
    screen.texture =
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    screen.width = width;
    screen.height = height;
    if (screen.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(screen.texture, SDL_BLENDMODE_NONE);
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
  // The copy below covers every pixel; only a renderer on a graphics device
  // is asked to clear first, which costs it nothing.
  if (!screen->software) SDL_RenderClear(screen->renderer);
  SDL_RenderCopy(screen->renderer, screen->texture, nullptr, nullptr);
  SDL_RenderPresent(screen->renderer);
  return true;
}

}  // namespace platform
