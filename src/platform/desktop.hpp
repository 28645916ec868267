#pragma once

#include "platform/window.hpp"

// What the desktop offers the program's window: its size, the work area
// outside panels, its display modes and its screen saver.
namespace platform {

// False without a display.
bool screen_size(int& width, int& height);
bool work_area(ScreenRect& area);
// Whether the first display lists a 32-bit mode of exactly this size.
bool has_display_mode(int width, int height);

// The screen saver as the idle check asks for it: whether one is switched
// on, its timeout and whether it runs now.
struct ScreenSaverState {
  bool active = false;
  int timeout_seconds = 0;
  bool running = false;
};
using ScreenSaverQuery = ScreenSaverState (*)();

// SDL keeps the desktop's screen saver off while the program's window is
// open, so by default none is active. A test installs a query of its own
// (null: the default again) and gets the previous one back.
ScreenSaverState screen_saver_state();
ScreenSaverQuery set_screen_saver_query(ScreenSaverQuery query);

}  // namespace platform
