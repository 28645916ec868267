#pragma once

#include <cstdint>
#include <string>

#include "platform/window_messages.hpp"

// Windows and their messages, as the engine's window procedure expects them,
// over SDL2. A window belongs to a class that names its procedure; messages
// reach the procedure through dispatch_message (queued ones) or at once
// (sent ones). SDL's events become queued messages with the numbers and the
// packing of the original platform (see window_messages.hpp). Every call here
// belongs to the main thread, except cursor_position.
namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;

using WindowProcedure = LRESULT (*)(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam);

// One message of a thread's queue.
struct Message {
  WindowHandle window = nullptr;
  std::uint32_t message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

// A screen or client rectangle: left and top inclusive, right and bottom exclusive.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Window class styles and window styles that change what a window is.
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;  // presses in quick succession become double clicks
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;  // framed: a window with a title bar
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008u;

// show_window commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_RESTORE = 9;

// Starts SDL's video and events once (true when they run). The driver comes
// from SDL_VIDEODRIVER as SDL reads it; tests use the dummy driver. Without
// a display that opens, the driver SDL would fall back on (one that shows
// nothing) is not taken unless SDL_VIDEODRIVER names it: the start fails.
bool start_windowing();
// Why the last start of the windowing failed, in words ("no display is
// named (DISPLAY and WAYLAND_DISPLAY are not set)"); empty once it runs.
std::string windowing_problem();
// Ends SDL's video again after the last window is gone (used by tests).
void stop_windowing();

// Classes: a name, the class style and the procedure of its windows.
bool register_window_class(const char* name, std::uint32_t style, WindowProcedure procedure);

// Makes a window of a registered class. A window of style 0 has no surface on
// the screen: it only receives messages (posted or sent to it). A style with
// WS_CAPTION makes a framed window of the given client size; WS_POPUP without
// it makes a full-screen window, a screen of the given size: a display mode of
// that size where the display has one, else the whole desktop with the picture
// shown in its middle at its size (shrunk, its proportions kept, on a desktop
// smaller than it), black around it. Its client area, its mouse messages and
// the cursor position over it are the screen's, as in a display mode of that
// size. Null when the class is unknown or SDL fails.
WindowHandle create_window(std::uint32_t ex_style, const char* class_name, const std::wstring& title,
                           std::uint32_t style, int x, int y, int width, int height);
// How a full-screen window shows its screen, in words for the log; empty for
// other windows.
std::string full_screen_description(WindowHandle window);
bool destroy_window(WindowHandle window);
bool is_window(WindowHandle window);
bool is_framed(WindowHandle window);
// As SetWindowTextW: the title of a framed window.
bool set_window_text(WindowHandle window, const std::wstring& title);

void set_window_user_data(WindowHandle window, void* data);
void* window_user_data(WindowHandle window);

bool show_window(WindowHandle window, int command);
bool is_minimized(WindowHandle window);
bool move_window(WindowHandle window, int x, int y, int width, int height);
// The client area in its own coordinates (0, 0, width, height).
bool client_rect(WindowHandle window, ScreenRect& rect);
// The screen position of the client area's top-left corner.
bool client_origin(WindowHandle window, int& x, int& y);
// The client area in the coordinates the program addresses the screen with (cursor_position's): from the
// client origin, as far as the picture the window shows reaches. A framed window that stretches a larger
// picture over a smaller client area (one fitted into a smaller desktop) reaches beyond its client area
// there; before a picture is shown, the client area itself.
bool seen_client_area(WindowHandle window, ScreenRect& area);
// The size of the picture the program shows in the window. A framed window whose client area has another
// size (one fitted into a smaller desktop) stretches the picture over it, and the mouse over it is given in
// the picture's pixels. Every picture shown notes its size; a display that writes into the window's part
// of the screen says it before its first frame.
void note_picture_size(WindowHandle window, int width, int height);
// The last position of the window while it was neither minimised nor maximised,
// and whether it is shown normally now (SW_SHOWNORMAL) or not (SW_SHOWMINIMIZED).
bool window_placement(WindowHandle window, int& normal_x, int& normal_y, int& show_command);

bool set_foreground_window(WindowHandle window);
bool set_focus(WindowHandle window);
// The window that has the keyboard focus among ours, or null.
WindowHandle active_window();
// Our window under the screen point, or null. The point is in the program's coordinates, as
// cursor_position gives it: over a window that shows a picture at another size (a framed window fitted
// into a smaller desktop, a full screen shrunk), the window's origin plus the picture's point.
WindowHandle window_from_point(int x, int y);

void set_capture(WindowHandle window);
void release_capture();

// A timer that posts WM_TIMER with the id to the window every period, when
// the queue has nothing else to deliver (as timer messages always were).
bool set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms);
bool kill_timer(WindowHandle window, std::uintptr_t id);

// A message number of its own for a name (0xC000 to 0xFFFF); the same name
// gives the same number within the process.
std::uint32_t register_window_message(const std::wstring& name);

// Queues a message for a window.
bool post_message(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam);
// Calls the window's procedure at once and returns its answer.
LRESULT send_message(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam);
// Puts a procedure in front of the window's own (subclassing); answers the
// procedure it replaced, null for a window that does not exist.
WindowProcedure set_window_procedure(WindowHandle window, WindowProcedure procedure);

// Mouse tracking: TME_HOVER posts one WM_MOUSEHOVER once the mouse has rested
// over the window's client area for the hover time (HOVER_DEFAULT: the
// system's 400 ms); TME_LEAVE posts one WM_MOUSELEAVE when it leaves the
// window. Each request is used up by its message and must be made again.
inline constexpr std::uint32_t TME_HOVER = 0x00000001;
inline constexpr std::uint32_t TME_LEAVE = 0x00000002;
inline constexpr std::uint32_t HOVER_DEFAULT = 0xFFFFFFFF;
bool track_mouse_event(WindowHandle window, std::uint32_t flags, std::uint32_t hover_time_ms);

// The whole window (frame included) in screen coordinates, and its placement
// by that rectangle (the z-order is left alone).
bool window_rect(WindowHandle window, ScreenRect& rect);
bool set_window_pos(WindowHandle window, int x, int y, int width, int height);

// As GetKeyState for the modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU): the
// high bit is set while the key is held; 0 for other keys.
short key_state(int virtual_key);

// Takes the oldest queued message into out; SDL's events are turned into
// messages first. With remove false the message stays queued.
bool peek_message(Message& out, bool remove);
// Sleeps until an event arrives or the timeout passes; true when one arrived.
bool wait_message(std::uint32_t timeout_ms);
// Calls the procedure of the message's window.
LRESULT dispatch_message(const Message& message);
// The answer to a message nobody handled. Nothing is done for it: a window
// here is destroyed only by destroy_window.
LRESULT default_window_procedure(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam);

// The mouse position in screen coordinates as the last pumped mouse event
// left it; whether it is over one of our windows is window_from_point's
// business. Safe on any thread.
void cursor_position(int& x, int& y);

}  // namespace platform
