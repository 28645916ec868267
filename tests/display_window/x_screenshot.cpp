#include "display_window/x_screenshot.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A channel of the pixel widened to 8 bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return static_cast<std::uint32_t>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

std::vector<std::uint32_t> WindowPixels(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return {};
  return XWindowPixels(info.info.x11.window, width, height);
}

std::vector<std::uint32_t> XWindowPixels(unsigned long window, int width, int height) {
  Display* server = XOpenDisplay(nullptr);
  if (server == nullptr) return {};
  std::vector<std::uint32_t> pixels;
  if (XImage* image = XGetImage(server, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                AllPlanes, ZPixmap)) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        pixels.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                         Channel(pixel, image->blue_mask));
      }
    XDestroyImage(image);
  }
  XCloseDisplay(server);
  return pixels;
}
