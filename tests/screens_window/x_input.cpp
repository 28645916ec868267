#include "screens_window/x_input.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace {

// The process id a window names as its owner, or 0.
int window_pid(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", True);
  if (property == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  int pid = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}

bool is_mapped(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A pause between one input event and the next, so that the game's loop sees
// each in its own frame, as a person's would come.
void pause_between_events() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

// The game's window may go at any moment (the game ends): a request about a
// window that is gone fails quietly instead of ending the test process.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_error); }

XInput::~XInput() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool XInput::can_fake_input() const {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) == True;
}

unsigned long XInput::window_of(int pid) const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    if (window_pid(display_, children[i]) == pid && is_mapped(display_, children[i])) found = children[i];
  if (children != nullptr) XFree(children);
  return found;
}

void XInput::focus(unsigned long window) const {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  sync();
}

void XInput::press(const std::string& keysym) const {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  sync();
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  sync();
}

void XInput::type(const std::string& letters) const {
  for (char letter : letters) press(std::string(1, letter));
}

void XInput::move_pointer(unsigned long window, int x, int y) const {
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  sync();
}

void XInput::click(unsigned long window, int x, int y) const {
  move_pointer(window, x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  sync();
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  sync();
}

void XInput::sync() const {
  XSync(display_, False);
  pause_between_events();
}
