/*
 * Asks the X server about its windows and screen through Xlib. Both queries open a connection of
 * their own and close it on return, so calls share no state, and a display that can't be opened
 * gives an empty result. The title search walks the root window's direct children and compares the
 * name of each viewable one byte for byte.
 */
#include "saves_window/x_windows.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

// The window's name as its bytes, whatever encoding it is kept in (SDL's
// boxes keep it as UTF-8, which XFetchName does not give).
std::string title_of(Display* display, Window window) {
  XTextProperty name{};
  if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) return {};
  std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
  XFree(name.value);
  return title;
}

}  // namespace

std::optional<ScreenRect> mapped_window_titled(const std::string& title) {
  const Connection display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) == 0)
    return std::nullopt;
  std::optional<ScreenRect> found;
  // XQueryTree lists children from the bottom of the stack up, so of two viewable windows with one
  // title the lower is taken.
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable || title_of(display.get(), children[i]) != title) continue;
    // x and y are relative to the parent, here the root window, so they serve as screen
    // coordinates.
    found = ScreenRect{attributes.x, attributes.y, attributes.width, attributes.height};
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<ScreenRect> screen_rect() {
  const Connection display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  const int screen = DefaultScreen(display.get());
  return ScreenRect{0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen)};
}
