#pragma once

#include <cstdint>

#include "platform/window_messages.hpp"

namespace platform {
struct WindowObject;
}

namespace Kite {

class KiteAppBase;

// What the screen-saver filter remembers between messages.
struct ScreenSaverFilterState {
  bool started = false;
  bool closing = false;
  int lastX = 0;
  int lastY = 0;
  int moves = 0;
};

// The first look at every window message while the program runs as a screen
// saver: small mouse moves and the system's window switching are swallowed;
// a key, a click, a larger move or losing the focus closes it. True when the
// message is consumed; result is then the procedure's answer.
bool ScreenSaverFilter(KiteAppBase& app, platform::WindowObject* window, std::uint32_t message,
                       platform::WPARAM wparam, platform::LPARAM lparam, platform::LRESULT& result);

}  // namespace Kite
