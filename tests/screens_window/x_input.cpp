/*
 * Drives another program's window over one X connection: it finds the window among the root's
 * children, reads its size and the server's cursor, and sends it key, motion and button events
 * through XTest. The requests all go through display_, so connected() has to be true before
 * anything else is called. Each step that sends input or changes a window ends in sync(), which
 * waits for the server and then sleeps, so that steps arrive in order and apart. Windows are plain
 * ids, with 0 standing for no window.
 */
#include "screens_window/x_input.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The process id a window names as its owner, or 0.
int window_pid(Display* display, Window window) {
  // With True the atom is only looked up, not created: None means that no client has used the name
  // yet, so no window can carry the property.
  const Atom property = XInternAtom(display, "_NET_WM_PID", True);
  if (property == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  int pid = 0;
  // Xlib hands out items of format 32 as longs, which take 8 bytes each on 64-bit Linux, so the
  // value is read through an unsigned long and not a 32-bit type.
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

// The first mapped top-level window that the test accepts; 0 when none does.
template <class Test>
Window first_top_level_window(Display* display, Test accepts) {
  // Only direct children of the root are tried, from the bottom of the stack to the top, so of two
  // matches the lower one is returned.
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    if (accepts(children[i]) && is_mapped(display, children[i])) found = children[i];
  if (children != nullptr) XFree(children);
  return found;
}

// A pause between one input event and the next, so that the game's loop sees
// each in its own frame, as a person's would come.
void pause_between_events() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

// The game's window may go at any moment (the game ends): a request about a
// window that is gone fails quietly instead of ending the test process.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The error handler belongs to the whole process, not to this connection. Xlib's default one would
// exit the process on a request about a destroyed window.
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

unsigned long XInput::window_named(const std::string& title) const {
  // The title's bytes, whatever text type the window gave them.
  return first_top_level_window(display_, [this, &title](Window window) {
    XTextProperty name{};
    if (XGetWMName(display_, window, &name) == 0 || name.value == nullptr) return false;
    const bool named = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
    XFree(name.value);
    return named;
  });
}

unsigned long XInput::window_of(int pid) const {
  // window_pid gives 0 for a window without the property, so a pid of 0 would match the first
  // mapped window that names no owner.
  return first_top_level_window(display_, [this, pid](Window window) { return window_pid(display_, window) == pid; });
}

std::pair<int, int> XInput::size_of(unsigned long window) const {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return {0, 0};
  return {attributes.width, attributes.height};
}

void XInput::focus(unsigned long window) const {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  sync();
}

void XInput::press(const std::string& keysym) const {
  // Only the key is looked up, not the Shift state that the keysym may need: "A" presses the same
  // key as "a" and so types a small letter.
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  sync();
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  sync();
}

void XInput::type(const std::string& letters) const {
  for (char letter : letters) press(std::string(1, letter));
}

void XInput::type_characters(const std::u32string& text) const {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display_, &first, &last);
  // The highest keycode is borrowed for every character. Its own keysyms are copied first, because
  // the list from Xlib is freed before the loop and they must be put back at the end.
  const auto spare = static_cast<KeyCode>(last);
  int per_key = 0;
  KeySym* mapped = XGetKeyboardMapping(display_, spare, 1, &per_key);
  const std::vector<KeySym> kept(mapped, mapped + per_key);
  XFree(mapped);
  for (const char32_t character : text) {
    // Latin-1 keysyms are the characters themselves; the others are
    // Unicode keysyms.
    const KeySym symbol = character < 0x100 ? character : (0x01000000 | character);
    // The symbol fills both the plain and the shifted place of the key, so a held Shift does not
    // change what is typed.
    KeySym both[] = {symbol, symbol};
    XChangeKeyboardMapping(display_, spare, 2, both, 1);
    // The receiver translates a keycode with the mapping it knows, so the new mapping has to reach
    // it before the press, and must stay until the release has been handled.
    sync();
    XTestFakeKeyEvent(display_, spare, True, CurrentTime);
    sync();
    XTestFakeKeyEvent(display_, spare, False, CurrentTime);
    sync();
  }
  XChangeKeyboardMapping(display_, spare, per_key, const_cast<KeySym*>(kept.data()), 1);
  sync();
}

void XInput::request_close(unsigned long window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display_, window, False, NoEventMask, &event);
  sync();
}

unsigned long XInput::root() const { return DefaultRootWindow(display_); }

unsigned long XInput::cover_screen(unsigned long rgb) const {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  // Override-redirect keeps a window manager from framing, moving or resizing the cover.
  attributes.override_redirect = True;
  attributes.background_pixel = rgb;
  const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, DisplayWidth(display_, screen),
                                     DisplayHeight(display_, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  sync();
  return cover;
}

void XInput::move_pointer(unsigned long window, int x, int y) const {
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  // XTest moves the pointer in root coordinates: with the window's corner at (100, 50), its point
  // (10, 20) becomes (110, 70).
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  sync();
}

void XInput::click(unsigned long window, int x, int y) const {
  // A fake button event carries no position, so the pointer has to be in place before the press.
  move_pointer(window, x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  sync();
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  sync();
}

std::pair<int, int> XInput::cursor_hot_spot() const {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) return {-1, -1};
  const std::pair<int, int> hot_spot{cursor->xhot, cursor->yhot};
  XFree(cursor);
  return hot_spot;
}

bool XInput::cursor_blank() const {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) return false;
  bool blank = true;
  // XFixes hands the pixels as longs, one 0xAARRGGBB each.
  for (int i = 0; blank && i < cursor->width * cursor->height; ++i) blank = (cursor->pixels[i] & 0xFF000000ul) == 0;
  XFree(cursor);
  return blank;
}

void XInput::sync() const {
  // False keeps the events already queued. A key press with its release takes two calls, hence at
  // least 120 ms.
  XSync(display_, False);
  pause_between_events();
}
