#include "platform/direct_draw_screen.hpp"

#include <SDL.h>

#include <map>

#include "platform/sdl_window.hpp"

namespace platform {

namespace {

// How a window shows a picture: through a renderer on a graphics device, or,
// where the only renderer SDL has would draw in memory, by writing the
// window's own surface, which that renderer would only have copied the
// picture into once more.
struct Screen {
  SDL_Renderer* renderer = nullptr;  // null where the window's surface is written
  SDL_Texture* texture = nullptr;
  SDL_Surface* staging = nullptr;  // the picture where the window's surface differs in size or layout
  int width = 0;
  int height = 0;
};

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The layouts whose pixels are the picture's 0xAARRGGBB words as they stand.
bool TakesWords(const SDL_Surface& surface, int width, int height) {
  const std::uint32_t format = surface.format->format;
  return surface.w == width && surface.h == height &&
         (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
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
  if (found->second.staging != nullptr) SDL_FreeSurface(found->second.staging);
  screens().erase(found);
}

// The window's way of showing, chosen on first use, with a streaming texture
// of the size where it has a renderer.
Screen* ScreenOf(SDL_Window* window, int width, int height) {
  const auto [found, made] = screens().try_emplace(window);
  Screen& screen = found->second;
  if (made) {
    add_window_destroy_hook(Forget);
    screen.renderer = SDL_CreateRenderer(window, -1, 0);
    if (screen.renderer == nullptr) {
      screens().erase(window);
      return nullptr;
    }
    if (IsSoftware(screen.renderer)) {
      SDL_DestroyRenderer(screen.renderer);
      screen.renderer = nullptr;
    }
  }
  if (screen.renderer == nullptr) return &screen;
  if (screen.texture == nullptr || screen.width != width || screen.height != height) {
    if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
    // The pixels are opaque: a texture without alpha is copied, not blended.
    screen.texture =
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    screen.width = width;
    screen.height = height;
    if (screen.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(screen.texture, SDL_BLENDMODE_NONE);
  }
  return &screen;
}

// A surface of the picture's size and layout, kept for the next frames.
SDL_Surface* StagingOf(Screen& screen, int width, int height) {
  if (screen.staging != nullptr && (screen.staging->w != width || screen.staging->h != height)) {
    SDL_FreeSurface(screen.staging);
    screen.staging = nullptr;
  }
  if (screen.staging == nullptr)
    screen.staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  return screen.staging;
}

// The picture written into the window's surface, where it has the size and
// layout; else into a staging surface that is then stretched over the whole
// window, as a renderer's copy would.
bool ShowOnSurface(SDL_Window* window, Screen& screen, int width, int height,
                   const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  const bool direct = TakesWords(*surface, width, height);
  SDL_Surface* target = direct ? surface : StagingOf(screen, width, height);
  if (target == nullptr || SDL_LockSurface(target) != 0) return false;
  fill(static_cast<std::uint32_t*>(target->pixels), target->pitch);
  SDL_UnlockSurface(target);
  if (!direct && SDL_BlitScaled(target, nullptr, surface, nullptr) != 0) return false;
  return SDL_UpdateWindowSurface(window) == 0;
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
  if (screen->renderer == nullptr) return ShowOnSurface(sdl, *screen, width, height, fill);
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
