#include "platform/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/code_page.hpp"
#include "platform/desktop.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/display_lost.hpp"
#include "platform/instance_mutex.hpp"
#include "platform/sdl_window.hpp"
#include "platform/thread.hpp"

namespace platform {

struct WindowObject {
  struct Timer {
    std::uintptr_t id = 0;
    std::uint32_t period = 0;
    std::uint32_t due = 0;
  };

  WindowProcedure procedure = nullptr;
  std::uint32_t class_style = 0;
  SDL_Window* sdl = nullptr;  // null for a window that only receives messages
  bool framed = false;
  // A full-screen window is the program's screen, of the size it asked for: a display mode of that size,
  // or, where the display has none, the whole desktop with the program's picture in its middle. The
  // program sees the screen's size and coordinates either way. Zero for the other windows, whose client
  // area is the window itself.
  int screen_width = 0;
  int screen_height = 0;
  bool over_desktop = false;
  // The size of the picture last shown in the window, which a framed window stretches over its client
  // area where that differs (a window fitted into a smaller desktop). Written by the thread that
  // presents, read where mouse events are translated.
  std::atomic<int> picture_width{0};
  std::atomic<int> picture_height{0};
  void* user_data = nullptr;
  int normal_x = 0;
  int normal_y = 0;
  std::vector<Timer> timers;
  // Mouse tracking requests and when the mouse last moved over the window.
  bool hover_tracked = false;
  bool leave_tracked = false;
  std::uint32_t hover_time = 0;
  std::uint32_t last_mouse_move = 0;
  int mouse_x = 0;
  int mouse_y = 0;
};

namespace {

struct WindowClassInfo {
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
};

struct Windowing {
  bool started = false;
  SDL_threadID main_thread = 0;
  std::map<std::string, WindowClassInfo> classes;
  std::vector<WindowObject*> windows;  // in the order of creation
  std::deque<Message> queue;
  std::map<std::wstring, std::uint32_t> registered_messages;
  std::uint32_t next_registered_message = 0xC000;
  std::vector<WindowDestroyHook> destroy_hooks;
  std::string problem;  // why the windowing could not start, in words
};

Windowing& windowing() {
  static Windowing state;
  return state;
}

std::atomic<int> screen_mouse_x{0};
std::atomic<int> screen_mouse_y{0};

bool live(WindowHandle window) {
  const auto& windows = windowing().windows;
  return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The client size the program sees: a full-screen window's screen, else the window's own.
void seen_size(WindowHandle window, int& width, int& height) {
  if (window->screen_width > 0) {
    width = window->screen_width;
    height = window->screen_height;
    return;
  }
  SDL_GetWindowSize(window->sdl, &width, &height);
}

int floor_div(std::int64_t dividend, std::int64_t divisor) {
  const std::int64_t quotient = dividend / divisor;
  return static_cast<int>(quotient * divisor > dividend ? quotient - 1 : quotient);
}

// The size of the picture whose pixels the program's mouse coordinates are in: a full-screen window's
// screen; a framed window's last picture, which may be stretched over it. Zero where none was shown.
void picture_size(WindowHandle window, int& width, int& height) {
  width = window->screen_width > 0 ? window->screen_width : window->picture_width.load();
  height = window->screen_width > 0 ? window->screen_height : window->picture_height.load();
}

// A point in the window's own pixels as the program sees it: the point of its picture that the window
// shows there (outside the picture over a full screen's margins); as it is before a picture is shown.
void to_seen_point(WindowHandle window, int& x, int& y) {
  if (window == nullptr) return;
  int width = 0;
  int height = 0;
  picture_size(window, width, height);
  const ScreenRect area = picture_area(window, width, height);
  if (area.right <= area.left || area.bottom <= area.top) return;
  x = floor_div(static_cast<std::int64_t>(x - area.left) * width, area.right - area.left);
  y = floor_div(static_cast<std::int64_t>(y - area.top) * height, area.bottom - area.top);
}

// Whether the display shows a full screen of this size in a mode of its own: the desktop's, or one it
// lists to switch to.
bool display_has_mode_of(int width, int height) {
  int desktop_width = 0;
  int desktop_height = 0;
  return (screen_size(desktop_width, desktop_height) && desktop_width == width && desktop_height == height) ||
         has_display_mode(width, height);
}

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// The SDL flags, place and size of a full-screen window for a screen of width × height: a display mode of
// that size where the display has one (SDL switches to it, or it is the desktop's); else a window over
// the whole desktop, made at the desktop's size so that it covers it with or without a window manager.
// (SDL's own full screen would switch to the nearest larger mode instead, and report that mode's size for
// a window that keeps the size asked where no window manager resizes it.)
std::uint32_t make_full_screen(WindowObject& window, int& x, int& y, int& width, int& height) {
  window.screen_width = std::max(width, 1);
  window.screen_height = std::max(height, 1);
  SDL_Rect desktop;
  if (display_has_mode_of(width, height) || SDL_GetDisplayBounds(0, &desktop) != 0) return SDL_WINDOW_FULLSCREEN;
  window.over_desktop = true;
  x = desktop.x;
  y = desktop.y;
  width = desktop.w;
  height = desktop.h;
  return SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowHandle window_of_sdl_id(std::uint32_t id) {
  for (WindowObject* window : windowing().windows)
    if (window->sdl != nullptr && SDL_GetWindowID(window->sdl) == id) return window;
  return nullptr;
}

// The window an input event belongs to: the one it names, else the one with
// the keyboard focus, else the first window on the screen.
WindowHandle input_window(std::uint32_t id) {
  if (WindowHandle named = window_of_sdl_id(id)) return named;
  if (WindowHandle focused = active_window()) return focused;
  for (WindowObject* window : windowing().windows)
    if (window->sdl != nullptr) return window;
  return nullptr;
}

void queue(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (window != nullptr) windowing().queue.push_back(Message{window, message, wparam, lparam});
}

WPARAM mouse_key_flags(std::uint32_t buttons) {
  const SDL_Keymod mods = SDL_GetModState();
  WPARAM flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (mods & KMOD_SHIFT) flags |= MK_SHIFT;
  if (mods & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

void note_mouse(WindowHandle window, int x, int y) {
  if (window != nullptr) {
    window->last_mouse_move = clock().tick_count();
    window->mouse_x = x;
    window->mouse_y = y;
  }
  int left = 0;
  int top = 0;
  if (window != nullptr && window->sdl != nullptr) SDL_GetWindowPosition(window->sdl, &left, &top);
  screen_mouse_x = left + x;
  screen_mouse_y = top + y;
}

// The messages of a button: down (or double click where the class wants
// them, on every second press of a run) and up.
std::uint32_t button_message(std::uint8_t button, bool down, bool double_click) {
  std::uint32_t base = 0;
  switch (button) {
    case SDL_BUTTON_LEFT: base = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: base = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: base = WM_MBUTTONDOWN; break;
    default: return 0;
  }
  if (!down) return base + 1;
  return double_click ? base + 2 : base;
}

void translate_key(const SDL_KeyboardEvent& key) {
  const int virtual_key = virtual_key_for(key.keysym.sym);
  if (virtual_key == 0) return;
  WindowHandle window = input_window(key.windowID);
  const bool down = key.type == SDL_KEYDOWN;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || virtual_key == VK_MENU;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0 || virtual_key == VK_CONTROL;
  // Alt combinations (without Ctrl) and F10 are system keys.
  const bool system = (alt && !ctrl) || (virtual_key == VK_F10 && !ctrl);
  // Repeat count 1, the context bit while Alt is held, the previous state and
  // the transition bit of a release.
  std::uint32_t bits = 1;
  if (alt) bits |= 1u << 29;
  if (!down || key.repeat != 0) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  const auto lparam = static_cast<LPARAM>(bits);
  if (down)
    queue(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(virtual_key), lparam);
  else
    queue(window, system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(virtual_key), lparam);
  if (!down || system) return;
  // The characters that translating a key press gave besides typed text.
  int character = 0;
  switch (virtual_key) {
    case VK_RETURN: character = '\r'; break;
    case VK_BACK: character = '\b'; break;
    case VK_TAB: character = '\t'; break;
    case VK_ESCAPE: character = 0x1B; break;
    default:
      if (ctrl && !alt && virtual_key >= 'A' && virtual_key <= 'Z') character = virtual_key - 'A' + 1;
  }
  if (character != 0) queue(window, WM_CHAR, static_cast<WPARAM>(character), 1);
}

// Typed text as the window of a wide class receives it: UTF-16 units, a
// character beyond the first plane as its two surrogates. Whoever takes the
// text decides what it can keep; nothing is replaced here.
std::vector<std::uint16_t> utf16_units(const std::wstring& text) {
  std::vector<std::uint16_t> units;
  for (wchar_t character : text) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x10000) {
      units.push_back(static_cast<std::uint16_t>(code));
      continue;
    }
    units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
    units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  }
  return units;
}

// The client size packed as WM_SIZE carries it.
LPARAM client_size(WindowHandle window) {
  int width = 0;
  int height = 0;
  seen_size(window, width, height);
  return make_lparam(width, height);
}

void translate_window_event(const SDL_WindowEvent& event) {
  WindowHandle window = window_of_sdl_id(event.windowID);
  if (window == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: queue(window, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_MOVED:
      if ((SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        window->normal_x = event.data1;
        window->normal_y = event.data2;
      }
      queue(window, WM_MOVE, 0, make_lparam(event.data1, event.data2));
      break;
    // A window learns its size when it is first shown, and at every change.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: queue(window, WM_SIZE, SIZE_RESTORED, client_size(window)); break;
    case SDL_WINDOWEVENT_MAXIMIZED: queue(window, WM_SIZE, SIZE_MAXIMIZED, client_size(window)); break;
    case SDL_WINDOWEVENT_MINIMIZED: queue(window, WM_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: queue(window, WM_ACTIVATEAPP, 1, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: queue(window, WM_ACTIVATEAPP, 0, 0); break;
    case SDL_WINDOWEVENT_CLOSE: queue(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_LEAVE:
      if (window->leave_tracked) queue(window, WM_MOUSELEAVE, 0, 0);
      window->leave_tracked = false;
      window->hover_tracked = false;
      break;
    default: break;
  }
}

void translate_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window is a window event here: a quit is the session
      // (or a signal) ending the program, which every window hears at once.
      for (WindowObject* window : std::vector<WindowObject*>(windowing().windows))
        send_message(window, WM_ENDSESSION, 1, 0);
      break;
    case SDL_DISPLAYEVENT:
      for (WindowObject* window : windowing().windows)
        if (window->sdl != nullptr) queue(window, WM_DISPLAYCHANGE, 32, 0);
      break;
    case SDL_WINDOWEVENT: translate_window_event(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translate_key(event.key); break;
    case SDL_TEXTINPUT: {
      WindowHandle window = input_window(event.text.windowID);
      for (std::uint16_t unit : utf16_units(utf8_to_wide(event.text.text)))
        queue(window, WM_CHAR, static_cast<WPARAM>(unit), 1);
      break;
    }
    case SDL_MOUSEMOTION: {
      WindowHandle window = input_window(event.motion.windowID);
      int x = event.motion.x;
      int y = event.motion.y;
      to_seen_point(window, x, y);
      note_mouse(window, x, y);
      // The cursor is set again over the client area for every move.
      queue(window, WM_SETCURSOR, 0, make_lparam(1, static_cast<int>(WM_MOUSEMOVE)));
      queue(window, WM_MOUSEMOVE, mouse_key_flags(event.motion.state), make_lparam(x, y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowHandle window = input_window(event.button.windowID);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const bool double_click =
          window != nullptr && (window->class_style & CS_DBLCLKS) != 0 && event.button.clicks % 2 == 0;
      const std::uint32_t message = button_message(event.button.button, down, double_click);
      if (message == 0) break;
      int x = event.button.x;
      int y = event.button.y;
      to_seen_point(window, x, y);
      note_mouse(window, x, y);
      std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
      const std::uint32_t mask = SDL_BUTTON(event.button.button);
      buttons = down ? (buttons | mask) : (buttons & ~mask);
      queue(window, message, mouse_key_flags(buttons), make_lparam(x, y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowHandle window = input_window(event.wheel.windowID);
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      // The wheel message carries the cursor in screen coordinates.
      queue(window, WM_MOUSEWHEEL, make_wparam(static_cast<int>(mouse_key_flags(SDL_GetMouseState(nullptr, nullptr))),
                                               steps * WHEEL_DELTA),
            make_lparam(screen_mouse_x, screen_mouse_y));
      break;
    }
    default: break;
  }
}

void pump_events() {
  // What the cursor thread drew on the screen since shows now.
  show_pending_screens();
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) translate_event(event);
  std::wstring name;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  while (receive_instance_notice(name, wparam, lparam)) {
    const auto found = windowing().registered_messages.find(name);
    if (found == windowing().registered_messages.end()) continue;
    for (WindowObject* window : windowing().windows) queue(window, found->second, wparam, lparam);
  }
}

// Timer messages come only when nothing else waits, as they always did.
bool take_due_timer(Message& out, bool remove) {
  const std::uint32_t now = clock().tick_count();
  for (WindowObject* window : windowing().windows) {
    for (auto& timer : window->timers) {
      if (static_cast<std::int32_t>(now - timer.due) < 0) continue;
      out = Message{window, WM_TIMER, timer.id, 0};
      if (remove) timer.due = now + timer.period;
      return true;
    }
  }
  return false;
}

// A hover request whose time has passed since the mouse last moved.
bool take_due_hover(Message& out, bool remove) {
  const std::uint32_t now = clock().tick_count();
  for (WindowObject* window : windowing().windows) {
    if (!window->hover_tracked || now - window->last_mouse_move < window->hover_time) continue;
    out = Message{window, WM_MOUSEHOVER, mouse_key_flags(SDL_GetMouseState(nullptr, nullptr)),
                  make_lparam(window->mouse_x, window->mouse_y)};
    if (remove) window->hover_tracked = false;
    return true;
  }
  return false;
}

// Milliseconds until the first timer is due (the limit when none is sooner).
std::uint32_t time_to_next_timer(std::uint32_t limit) {
  const std::uint32_t now = clock().tick_count();
  for (WindowObject* window : windowing().windows) {
    for (const auto& timer : window->timers) {
      const auto left = static_cast<std::int32_t>(timer.due - now);
      if (left <= 0) return 0;
      limit = std::min(limit, static_cast<std::uint32_t>(left));
    }
  }
  return limit;
}

}  // namespace

namespace {

// Where the environment says the display is, for a start that found none.
std::string missing_display() {
  if (const char* x11 = std::getenv("DISPLAY"); x11 != nullptr && *x11 != '\0')
    return std::string("the display ") + x11 + " (DISPLAY) could not be opened";
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0')
    return std::string("the Wayland display ") + wayland + " (WAYLAND_DISPLAY) could not be opened";
  return "no display is named (DISPLAY and WAYLAND_DISPLAY are not set)";
}

// A driver without a window system asked for by name (the tests' dummy
// driver), not one SDL fell back on for want of a display.
bool video_driver_named() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return named != nullptr && *named != '\0';
}

}  // namespace

bool start_windowing() {
  Windowing& state = windowing();
  if (state.started) return true;
  // Closing the last window is a message to the program like any other.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A window's surface is the window system's own (shared memory under X11),
  // never a texture of a renderer that SDL would pick behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    state.problem = missing_display() + " (" + SDL_GetError() + ")";
    return false;
  }
  // Nobody would see a window on the driver SDL takes when no display opens.
  if (headless_video_driver() && !video_driver_named()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    state.problem = missing_display();
    return false;
  }
  state.problem.clear();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) end_at_once_when_display_lost();
  state.started = true;
  state.main_thread = SDL_ThreadID();
  return true;
}

void stop_windowing() {
  Windowing& state = windowing();
  if (!state.started || !state.windows.empty()) return;
  state.queue.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  state.started = false;
}

std::string windowing_problem() { return windowing().problem; }

SDL_Window* sdl_window(WindowHandle window) { return live(window) ? window->sdl : nullptr; }

unsigned long main_thread_sdl_id() { return windowing().main_thread; }

bool headless_video_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

void add_window_destroy_hook(WindowDestroyHook hook) {
  std::vector<WindowDestroyHook>& hooks = windowing().destroy_hooks;
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

bool register_window_class(const char* name, std::uint32_t style, WindowProcedure procedure) {
  if (name == nullptr || procedure == nullptr) return false;
  windowing().classes[name] = WindowClassInfo{style, procedure};
  return true;
}

WindowHandle create_window(std::uint32_t ex_style, const char* class_name, const std::wstring& title,
                           std::uint32_t style, int x, int y, int width, int height) {
  Windowing& state = windowing();
  const auto found = state.classes.find(class_name != nullptr ? class_name : "");
  if (found == state.classes.end()) return nullptr;
  auto window = std::make_unique<WindowObject>();
  window->procedure = found->second.procedure;
  window->class_style = found->second.style;
  if (style != 0) {
    if (!start_windowing()) return nullptr;
    window->framed = (style & WS_CAPTION) != 0;
    std::uint32_t flags = (style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (!window->framed) flags |= make_full_screen(*window, x, y, width, height);
    if ((ex_style & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    window->sdl = SDL_CreateWindow(wide_to_utf8(title).c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
    if (window->sdl == nullptr) return nullptr;
    window->normal_x = x;
    window->normal_y = y;
  }
  WindowHandle handle = window.release();
  state.windows.push_back(handle);
  send_message(handle, WM_CREATE, 0, 0);
  return handle;
}

ScreenRect centred_picture(int area_width, int area_height, int width, int height) {
  int shown_width = width;
  int shown_height = height;
  if (width > area_width || height > area_height) {
    // The side that needs the more shrinking decides.
    if (static_cast<std::int64_t>(area_width) * height <= static_cast<std::int64_t>(area_height) * width) {
      shown_width = area_width;
      shown_height = static_cast<int>(static_cast<std::int64_t>(height) * area_width / width);
    } else {
      shown_height = area_height;
      shown_width = static_cast<int>(static_cast<std::int64_t>(width) * area_height / height);
    }
  }
  const int left = (area_width - shown_width) / 2;
  const int top = (area_height - shown_height) / 2;
  return ScreenRect{left, top, left + shown_width, top + shown_height};
}

ScreenRect picture_area(WindowHandle window, int width, int height) {
  if (!live(window) || window->sdl == nullptr || width <= 0 || height <= 0) return {};
  int area_width = 0;
  int area_height = 0;
  SDL_GetWindowSize(window->sdl, &area_width, &area_height);
  if (window->screen_width <= 0) return ScreenRect{0, 0, area_width, area_height};
  return centred_picture(area_width, area_height, width, height);
}

void note_picture_size(WindowHandle window, int width, int height) {
  if (!live(window)) return;
  window->picture_width = width;
  window->picture_height = height;
}

std::string full_screen_description(WindowHandle window) {
  if (!live(window) || window->screen_width <= 0) return {};
  const std::string screen = size_text(window->screen_width, window->screen_height);
  if (!window->over_desktop) return "a display mode of " + screen;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->sdl, &width, &height);
  const ScreenRect area = picture_area(window, window->screen_width, window->screen_height);
  const int shown_width = area.right - area.left;
  const std::string how =
      shown_width == window->screen_width ? "at its size" : "shrunk to " + size_text(shown_width, area.bottom - area.top);
  const bool margins = area.left > 0 || area.top > 0 || area.right < width || area.bottom < height;
  return "the display has no mode of " + screen + ": the " + size_text(width, height) + " desktop shows the picture " +
         how + (margins ? " in its middle, black around it" : " over the whole of it");
}

bool destroy_window(WindowHandle window) {
  if (!live(window)) return false;
  send_message(window, WM_DESTROY, 0, 0);
  Windowing& state = windowing();
  state.windows.erase(std::find(state.windows.begin(), state.windows.end(), window));
  std::erase_if(state.queue, [window](const Message& message) { return message.window == window; });
  if (window->sdl != nullptr) {
    for (WindowDestroyHook hook : state.destroy_hooks) hook(window->sdl);
    SDL_DestroyWindow(window->sdl);
  }
  delete window;
  return true;
}

bool is_window(WindowHandle window) { return live(window); }

bool is_framed(WindowHandle window) { return live(window) && window->framed; }

bool set_window_text(WindowHandle window, const std::wstring& title) {
  if (!live(window)) return false;
  if (window->sdl != nullptr) SDL_SetWindowTitle(window->sdl, wide_to_utf8(title).c_str());
  return true;
}

void set_window_user_data(WindowHandle window, void* data) {
  if (live(window)) window->user_data = data;
}

void* window_user_data(WindowHandle window) { return live(window) ? window->user_data : nullptr; }

bool show_window(WindowHandle window, int command) {
  if (!live(window) || window->sdl == nullptr) return false;
  switch (command) {
    case SW_HIDE: SDL_HideWindow(window->sdl); break;
    case SW_SHOWMINIMIZED: SDL_MinimizeWindow(window->sdl); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      SDL_ShowWindow(window->sdl);
      if (is_minimized(window)) SDL_RestoreWindow(window->sdl);
      break;
    default: SDL_ShowWindow(window->sdl); break;
  }
  return true;
}

bool is_minimized(WindowHandle window) {
  return live(window) && window->sdl != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

bool move_window(WindowHandle window, int x, int y, int width, int height) {
  if (!live(window) || window->sdl == nullptr) return false;
  SDL_SetWindowPosition(window->sdl, x, y);
  SDL_SetWindowSize(window->sdl, std::max(width, 1), std::max(height, 1));
  window->normal_x = x;
  window->normal_y = y;
  return true;
}

bool client_rect(WindowHandle window, ScreenRect& rect) {
  if (!live(window)) return false;
  rect = ScreenRect{};
  if (window->sdl != nullptr) seen_size(window, rect.right, rect.bottom);
  return true;
}

bool client_origin(WindowHandle window, int& x, int& y) {
  if (!live(window) || window->sdl == nullptr) return false;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  return true;
}

bool seen_client_area(WindowHandle window, ScreenRect& area) {
  if (!live(window) || window->sdl == nullptr) return false;
  int width = 0;
  int height = 0;
  picture_size(window, width, height);
  if (width <= 0 || height <= 0) seen_size(window, width, height);
  SDL_GetWindowPosition(window->sdl, &area.left, &area.top);
  area.right = area.left + width;
  area.bottom = area.top + height;
  return true;
}

bool window_placement(WindowHandle window, int& normal_x, int& normal_y, int& show_command) {
  if (!live(window) || window->sdl == nullptr) return false;
  normal_x = window->normal_x;
  normal_y = window->normal_y;
  const std::uint32_t flags = SDL_GetWindowFlags(window->sdl);
  show_command = (flags & SDL_WINDOW_MINIMIZED) != 0 ? SW_SHOWMINIMIZED : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? 3 : SW_SHOWNORMAL;
  return true;
}

bool set_foreground_window(WindowHandle window) {
  if (!live(window) || window->sdl == nullptr) return false;
  SDL_RaiseWindow(window->sdl);
  return true;
}

bool set_focus(WindowHandle window) {
  if (!live(window) || window->sdl == nullptr) return false;
  return SDL_SetWindowInputFocus(window->sdl) == 0;
}

WindowHandle active_window() {
  SDL_Window* focused = SDL_GetKeyboardFocus();
  if (focused == nullptr) return nullptr;
  for (WindowObject* window : windowing().windows)
    if (window->sdl == focused) return window;
  return nullptr;
}

WindowHandle window_from_point(int x, int y) {
  SDL_Window* under_mouse = SDL_GetMouseFocus();
  for (WindowObject* window : windowing().windows) {
    if (window->sdl == nullptr || window->sdl != under_mouse) continue;
    // The point is in the program's coordinates (cursor_position's), which a stretched picture scales.
    ScreenRect area;
    if (seen_client_area(window, area) && x >= area.left && y >= area.top && x < area.right && y < area.bottom)
      return window;
  }
  return nullptr;
}

void set_capture(WindowHandle window) {
  if (live(window) && window->sdl != nullptr) SDL_CaptureMouse(SDL_TRUE);
}

void release_capture() {
  if (windowing().started) SDL_CaptureMouse(SDL_FALSE);
}

bool set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms) {
  if (!live(window)) return false;
  const std::uint32_t due = clock().tick_count() + period_ms;
  for (auto& timer : window->timers) {
    if (timer.id == id) {
      timer.period = period_ms;
      timer.due = due;
      return true;
    }
  }
  window->timers.push_back(WindowObject::Timer{id, period_ms, due});
  return true;
}

bool kill_timer(WindowHandle window, std::uintptr_t id) {
  if (!live(window)) return false;
  return std::erase_if(window->timers, [id](const WindowObject::Timer& timer) { return timer.id == id; }) > 0;
}

std::uint32_t register_window_message(const std::wstring& name) {
  Windowing& state = windowing();
  const auto found = state.registered_messages.find(name);
  if (found != state.registered_messages.end()) return found->second;
  if (state.next_registered_message > 0xFFFF) return 0;
  return state.registered_messages[name] = state.next_registered_message++;
}

bool post_message(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (!live(window)) return false;
  queue(window, message, wparam, lparam);
  return true;
}

LRESULT send_message(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (!live(window)) return 0;
  return window->procedure(window, message, wparam, lparam);
}

bool peek_message(Message& out, bool remove) {
  Windowing& state = windowing();
  if (state.queue.empty() && state.started) pump_events();
  if (!state.queue.empty()) {
    out = state.queue.front();
    if (remove) state.queue.pop_front();
    return true;
  }
  return take_due_hover(out, remove) || take_due_timer(out, remove);
}

bool wait_message(std::uint32_t timeout_ms) {
  Windowing& state = windowing();
  if (!state.queue.empty()) return true;
  const std::uint32_t wait = time_to_next_timer(timeout_ms);
  if (wait == 0 || !state.started) return wait == 0;
  if (!headless_video_driver()) return SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) == 1;
  // SDL cannot block on a headless driver: its wait would wake every
  // millisecond to poll. Nothing but this thread queues events there (SDL is
  // called from the main thread only), so none can come during the sleep.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  sleep_ms(wait);
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

LRESULT dispatch_message(const Message& message) {
  return send_message(message.window, message.message, message.wparam, message.lparam);
}

LRESULT default_window_procedure(WindowHandle, std::uint32_t, WPARAM, LPARAM) { return 0; }

WindowProcedure set_window_procedure(WindowHandle window, WindowProcedure procedure) {
  if (!live(window) || procedure == nullptr) return nullptr;
  return std::exchange(window->procedure, procedure);
}

bool track_mouse_event(WindowHandle window, std::uint32_t flags, std::uint32_t hover_time_ms) {
  if (!live(window)) return false;
  constexpr std::uint32_t system_hover_time = 400;
  if ((flags & TME_HOVER) != 0) {
    window->hover_tracked = true;
    window->hover_time = hover_time_ms == HOVER_DEFAULT ? system_hover_time : hover_time_ms;
    window->last_mouse_move = clock().tick_count();
  }
  if ((flags & TME_LEAVE) != 0) window->leave_tracked = true;
  return true;
}

bool window_rect(WindowHandle window, ScreenRect& rect) {
  if (!live(window) || window->sdl == nullptr) return false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  seen_size(window, width, height);
  // Drivers without decorations (the dummy one) report no frame.
  if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  rect = ScreenRect{x - left, y - top, x + width + right, y + height + bottom};
  return true;
}

bool set_window_pos(WindowHandle window, int x, int y, int width, int height) {
  if (!live(window) || window->sdl == nullptr) return false;
  ScreenRect outer;
  window_rect(window, outer);
  int client_width = 0;
  int client_height = 0;
  seen_size(window, client_width, client_height);
  const int frame_width = outer.right - outer.left - client_width;
  const int frame_height = outer.bottom - outer.top - client_height;
  int client_x = 0;
  int client_y = 0;
  SDL_GetWindowPosition(window->sdl, &client_x, &client_y);
  return move_window(window, x + (client_x - outer.left), y + (client_y - outer.top), width - frame_width,
                     height - frame_height);
}

short key_state(int virtual_key) {
  const SDL_Keymod modifiers = SDL_GetModState();
  bool down = false;
  switch (virtual_key) {
    case VK_SHIFT: down = (modifiers & KMOD_SHIFT) != 0; break;
    case VK_CONTROL: down = (modifiers & KMOD_CTRL) != 0; break;
    case VK_MENU: down = (modifiers & KMOD_ALT) != 0; break;
    default: break;
  }
  return down ? static_cast<short>(0x8000) : 0;
}

void cursor_position(int& x, int& y) {
  x = screen_mouse_x;
  y = screen_mouse_y;
}

}  // namespace platform
