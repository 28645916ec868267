#include "engine/screen_saver_filter.hpp"

#include "engine/KiteAppBase.hpp"
#include "platform/Clock.hpp"
#include "platform/window.hpp"

namespace Kite {

using namespace platform;

namespace {

// Moves up to this many keep the saver running: a mouse is never quite still.
constexpr int toleratedMoves = 3;
// After the monitor was switched off, activation changes and moves do not
// end the saver for this long.
constexpr std::uint32_t monitorPowerGrace = 1000;

bool IsActivation(std::uint32_t message) {
  return message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE;
}

bool Consume(LRESULT& result) {
  result = 0;
  return true;
}

// A message that would end the saver: it closes unless it is not the saver's
// window or the monitor was just switched off.
bool CloseCheck(KiteAppBase& app, WindowObject* window, std::uint32_t message) {
  ScreenSaverFilterState& state = app.screenSaverFilter;
  if (window != app.mainWindow) return false;
  if (platform::clock().tick_count() - KiteAppBase::lastMonitorPowerTick < monitorPowerGrace &&
      (IsActivation(message) || message == WM_CLOSE || message == WM_MOUSEMOVE))
    return false;
  state.closing = true;
  post_message(window, WM_CLOSE, 0, 0);
  return false;
}

}  // namespace

bool ScreenSaverFilter(KiteAppBase& app, WindowObject* window, std::uint32_t message, WPARAM wparam, LPARAM,
                       LRESULT& result) {
  ScreenSaverFilterState& state = app.screenSaverFilter;
  if (state.closing) return false;
  switch (message) {
    case WM_CREATE:
      if (!state.started) {
        state.started = true;
        cursor_position(state.lastX, state.lastY);
      }
      return false;
    case WM_SYSCOMMAND:
      if (wparam == SC_CLOSE || wparam == SC_NEXTWINDOW || wparam == SC_PREVWINDOW || wparam == SC_SCREENSAVE)
        return Consume(result);
      return false;
    case WM_MOUSEMOVE: {
      int x = 0;
      int y = 0;
      cursor_position(x, y);
      if (x != state.lastX || y != state.lastY) {
        state.lastX = x;
        state.lastY = y;
        ++state.moves;
      }
      if (state.moves <= toleratedMoves) return Consume(result);
      return CloseCheck(app, window, message);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CLOSE: return CloseCheck(app, window, message);
    default:
      if (IsActivation(message) && wparam == 0) return CloseCheck(app, window, message);
      return false;
  }
}

}  // namespace Kite
