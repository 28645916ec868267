/*
 * Copies a window's SDL surface into a plain vector of words, giving an empty vector when there is
 * nothing it can read.
 */
#include "support/WindowPixels.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/sdl_window.hpp"

namespace test_support {

std::vector<std::uint32_t> WindowPixels(platform::WindowHandle window) {
  SDL_Surface* surface = SDL_GetWindowSurface(platform::sdl_window(window));
  std::vector<std::uint32_t> pixels;
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return pixels;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t word;
      // Rows start pitch bytes apart, which may be more than w * 4.
      std::memcpy(&word, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
      pixels.push_back(0xFF000000 | word);
    }
  return pixels;
}

}  // namespace test_support
