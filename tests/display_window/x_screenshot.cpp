/*
 * Reads the pixels of X windows and repaints or exposes them from outside the program that owns
 * them. An SDL window is first resolved to its X id; reads then go on to XWindowPixels, while
 * painting and exposing go through OnXWindow. The drawing and reading calls open a connection of
 * their own to the default display and close it before returning, so no X state outlives a call. A
 * failed lookup or connection gives an empty vector or false.
 */
#include "display_window/x_screenshot.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A channel of the pixel widened to 8 bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no set bit to stop the loop below, which would then never end.
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  // With mask 0xF800 the shift is 11 and the mask becomes 0x1F: a field of 31 gives 255, and one
  // of 16 gives 16 * 255 / 31 = 131.
  return static_cast<std::uint32_t>(((pixel >> shift) & mask) * 255 / mask);
}

// The X window of an SDL window; 0 for none.
Window XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return 0;
  return info.info.x11.window;
}

// Runs `request` on the X window over a connection of its own, and waits until the server has done it.
template <class Request>
bool OnXWindow(SDL_Window* window, Request request) {
  const Window x_window = XWindowOf(window);
  Display* server = x_window != 0 ? XOpenDisplay(nullptr) : nullptr;
  if (server == nullptr) return false;
  request(server, x_window);
  XSync(server, False);
  XCloseDisplay(server);
  return true;
}

}  // namespace

std::vector<std::uint32_t> WindowPixels(SDL_Window* window, int width, int height) {
  const Window x_window = XWindowOf(window);
  return x_window != 0 ? XWindowPixels(x_window, width, height) : std::vector<std::uint32_t>{};
}

bool PaintOverWindow(SDL_Window* window, std::uint32_t rgb) {
  return OnXWindow(window, [rgb](Display* server, Window x_window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(server, x_window, &attributes);
    GC context = XCreateGC(server, x_window, 0, nullptr);
    XSetForeground(server, context, rgb);
    XFillRectangle(server, x_window, context, 0, 0, static_cast<unsigned>(attributes.width),
                   static_cast<unsigned>(attributes.height));
    XFreeGC(server, context);
  });
}

bool ExposeWindow(SDL_Window* window) {
  // A width and height of 0 reach to the window's right and bottom edges; True asks for the expose
  // events.
  return OnXWindow(window, [](Display* server, Window x_window) { XClearArea(server, x_window, 0, 0, 0, 0, True); });
}

std::vector<std::uint32_t> XWindowPixels(unsigned long window, int width, int height, int left, int top) {
  Display* server = XOpenDisplay(nullptr);
  if (server == nullptr) return {};
  std::vector<std::uint32_t> pixels;
  if (XImage* image = XGetImage(server, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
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

std::vector<std::uint32_t> ScreenPixels(int width, int height, int left, int top) {
  Display* server = XOpenDisplay(nullptr);
  if (server == nullptr) return {};
  const Window root = DefaultRootWindow(server);
  // The root window belongs to the server, so its id stays valid after this connection closes.
  XCloseDisplay(server);
  return XWindowPixels(root, width, height, left, top);
}
