// The main window's procedure, the deferred input queue, focus, the engine's
// shortcuts and developer keys, the command line and the notify message.
#include <cctype>

#include "corva/ProfileScope.hpp"
#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SectionProfiler.hpp"
#include "engine/StatsOverlay.hpp"
#include "engine/TweakableTable.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/command_line.hpp"
#include "engine/demo_playback_keys.hpp"
#include "engine/screen_saver_filter.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/debugger.hpp"
#include "platform/message_box.hpp"
#include "platform/window.hpp"

namespace Kite {

using namespace platform;

namespace {

std::uint32_t Now() { return platform::clock().tick_count(); }

// WM_MOUSEWHEEL lies just past this range, which is why IsQueuedMessage lists it by itself.
bool IsMouseMessage(std::uint32_t message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

bool IsQueuedMessage(std::uint32_t message) {
  switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATEAPP:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL: return true;
    default: return IsMouseMessage(message);
  }
}

// The mouse code of a button message for the widget manager; 0 for a double
// click of the middle button, which nothing handles.
int ButtonCode(std::uint32_t message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return ClickLeft;
    case WM_LBUTTONDBLCLK: return ClickLeftDouble;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return ClickRight;
    case WM_RBUTTONDBLCLK: return ClickRightDouble;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return ClickMiddle;
    default: return 0;
  }
}

// A double click of the left or right button counts as a press, because Windows sends it in place
// of the second button-down message. The middle one is left out, in step with ButtonCode giving 0
// for it.
bool IsButtonDown(std::uint32_t message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN;
}

bool IsButtonUp(std::uint32_t message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

}  // namespace

// The screen saver filter gets the first look, and when it returns true its result is final.
// Windows sends some messages while a window is still being created, before there is user data to
// find the application by, so a null pointer leads to the system's handling.
LRESULT KiteAppBase::WindowProc(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (gAppBase != nullptr && gAppBase->screensaverMode) {
    LRESULT result = 0;
    if (ScreenSaverFilter(*gAppBase, window, message, wparam, lparam, result)) return result;
  }
  auto* app = static_cast<KiteAppBase*>(window_user_data(window));
  if (app == nullptr) return default_window_procedure(window, message, wparam, lparam);
  return app->HandleWindowMessage(window, message, wparam, lparam);
}

// Answers at once what Windows needs an immediate result for, and hands input and state changes to
// QueueWindowMessage, to be acted on later from ProcessDeferredMessages.
LRESULT KiteAppBase::HandleWindowMessage(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY: {
      const std::string trace = FormatString("DESTROYED HWND: %p\r\n", static_cast<void*>(window));
      output_debug_string(trace.c_str());
      return DefaultProcessing(window, message, wparam, lparam);
    }
    // A non-zero answer says the background is already erased, so Windows does not paint over the
    // window before the next redraw.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      if (!initialized || windowHidden) return DefaultProcessing(window, message, wparam, lparam);
      if (loopRunning) Redraw(nullptr);
      return 0;
    case WM_SIZE: return QueueWindowMessage(window, message, wparam, lparam);
    case WM_ENABLE: windowDisabled = wparam == 0; return DefaultProcessing(window, message, wparam, lparam);
    // Returning 0 refuses to open the minimised window.
    case WM_QUERYOPEN:
      if (!CanRestoreWindow()) return 0;
      return DefaultProcessing(window, message, wparam, lparam);
    case WM_ENDSESSION: RequestShutdown(); return DefaultProcessing(window, message, wparam, lparam);
    case WM_ACTIVATEAPP:
      // The flag changes now, but its effects wait for the queued copy of the message, which leads
      // to ApplyActivation. While a demo plays, real activation does not touch the flag.
      if (!playingDemo && window == mainWindow) active = wparam != 0;
      return QueueWindowMessage(window, message, wparam, lparam);
    case WM_SETCURSOR:
      if (!windowHidden) ApplyCursor();
      return 1;
    // The default handling of a press on the title bar can stay in the system's own loop until the
    // button is released. The frame clock is reset afterwards so that this time does not count as
    // one long frame.
    case WM_NCLBUTTONDOWN: {
      const LRESULT result = DefaultProcessing(window, message, wparam, lparam);
      ResetFrameClock();
      return result;
    }
    case WM_SYSCHAR:
      if (IsSysCharHandled(static_cast<int>(wparam))) return 0;
      return DefaultProcessing(window, message, wparam, lparam);
    // Returning 0 here withholds the command from the system. The monitor may go off only when
    // that is allowed and loading has been handed over; the screen saver needs loading handed over
    // and a framed window.
    case WM_SYSCOMMAND:
      if (wparam == SC_MONITORPOWER) {
        lastMonitorPowerTick = Now();
        if (!allowMonitorOff || !loadingHandedOver) return 0;
      }
      if (wparam == SC_SCREENSAVE && (!loadingHandedOver || !framedWindow)) return 0;
      return DefaultProcessing(window, message, wparam, lparam);
    default:
      if (IsQueuedMessage(message)) return QueueWindowMessage(window, message, wparam, lparam);
      return DefaultProcessing(window, message, wparam, lparam);
  }
}

// The notify message is known only at run time, so it cannot be a case label in
// HandleWindowMessage and is tested here. A value of 0 means there is none.
LRESULT KiteAppBase::DefaultProcessing(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (notifyMessage != 0 && message == notifyMessage && window == mainWindow) {
    HandleNotifyMessage(wparam, lparam);
    return 0;
  }
  return default_window_procedure(window, message, wparam, lparam);
}

// Stores the message for ProcessDeferredMessages and still gives most messages their default
// handling right away. With input blocked nothing is stored, and the Ctrl and Alt flags are not
// updated either.
LRESULT KiteAppBase::QueueWindowMessage(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (inputBlocked) return DefaultProcessing(window, message, wparam, lparam);
  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool keyUp = message == WM_KEYUP || message == WM_SYSKEYUP;
  // These flags follow the keys on arrival. The widget manager's key table lags behind, as it
  // hears of a key only when the queue is processed.
  if (keyDown || keyUp) {
    if (wparam == VK_CONTROL) ctrlDown = keyDown;
    if (wparam == VK_MENU) altDown = keyDown;
  }
  // A key taken by the preview goes no further: it is neither queued nor given default handling.
  if (keyDown && PreviewKeyDown(static_cast<int>(wparam), ctrlDown, altDown)) return 0;
  // Queued messages are not dispatched during playback, so the playback and developer keys must
  // act here. The result of DebugKeyDown does not matter, because widgets will not get the key
  // anyway.
  if (playingDemo) {
    if (message == WM_CHAR) HandleDemoPlaybackKey(*this, static_cast<int>(wparam));
    if (message == WM_KEYDOWN) DebugKeyDown(static_cast<int>(wparam));
  }

  // 0 stands for an empty queue and equals none of the messages compared below.
  const std::uint32_t last = deferredMessages.empty() ? 0 : deferredMessages.back().message;
  const bool displayChange = message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
  bool alreadyQueued = false;
  // The two display messages count as the same one and are looked for in the whole queue, while a
  // timer is compared with the last entry only. Timer, timer, mouse move, timer is therefore
  // stored as timer, mouse move, timer.
  if (displayChange) {
    for (const DeferredMessage& queued : deferredMessages)
      alreadyQueued |= queued.message == WM_SYSCOLORCHANGE || queued.message == WM_DISPLAYCHANGE;
  }
  // Nothing goes behind a close, and repeated timer and display changes are one.
  const bool dropped = last == WM_CLOSE || (message == WM_TIMER && last == WM_TIMER) || alreadyQueued;
  if (!dropped) deferredMessages.push_back(DeferredMessage{window, message, wparam, lparam});

  if (message == WM_SYSKEYDOWN) {
    // Alt+F4 still closes the window, as the system's own handling of the
    // key did; other Alt keys open nothing.
    if (wparam == VK_F4) post_message(window, WM_CLOSE, 0, 0);
    return 0;
  }
  // The default handling would destroy the window immediately. The queued entry asks for the
  // shutdown instead, once the input before it has been processed.
  if (message == WM_CLOSE) {
    OnCloseRequest();
    return 0;
  }
  return DefaultProcessing(window, message, wparam, lparam);
}

// Drains the queue in order of arrival, including whatever the handlers add meanwhile. Each entry
// is recorded before it is handled. During playback the entries are discarded after that, except
// that closing the main or the invisible window still ends the program.
void KiteAppBase::ProcessDeferredMessages() {
  while (!deferredMessages.empty()) {
    // The entry is copied and removed before it is handled, so a handler that causes new messages
    // can change the queue without harming this one.
    const DeferredMessage entry = deferredMessages.front();
    deferredMessages.pop_front();
    RecordInputMessage(entry);
    if (!playingDemo) HandleDeferredMessage(entry);
    if (entry.message == WM_CLOSE && (entry.window == mainWindow || entry.window == invisibleWindow)) {
      closedByWindow = true;
      RequestShutdown();
    }
  }
}

void KiteAppBase::HandleDeferredMessage(const DeferredMessage& entry) {
  const std::uint32_t message = entry.message;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: HandleKeyDown(message, static_cast<int>(entry.wparam)); return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Input is stamped with the time of the last timer poll, not the current tick, so it is only
      // as fine as the polling.
      lastInputTick = lastTimerPollTick;
      widgetManager->KeyUp(static_cast<int>(entry.wparam));
      return;
    case WM_CHAR:
      lastInputTick = lastTimerPollTick;
      widgetManager->KeyChar(static_cast<wchar_t>(static_cast<std::uint16_t>(entry.wparam)));
      return;
    case WM_TIMER: HandleTimerPoll(entry.window); return;
    case WM_MOUSEWHEEL:
      // One notch is WHEEL_DELTA, 120: a high word of 240 gives 2, -120 gives -1, and a partial
      // turn of 60 gives 0.
      widgetManager->MouseWheel(static_cast<std::int8_t>(signed_high_word(entry.wparam) / WHEEL_DELTA));
      return;
    case WM_MOVE:
      if (entry.window == mainWindow && windowed) {
        int x = 0;
        int y = 0;
        int show = 0;
        // Only the position of a normally shown window is remembered; a minimised or maximised one
        // would overwrite the place to return to.
        if (window_placement(mainWindow, x, y, show) && (show == SW_SHOWNORMAL || show == SW_SHOW)) {
          storedWindowX = x;
          storedWindowY = y;
        }
      }
      return;
    case WM_SIZE:
      if (entry.window == mainWindow) {
        if (!shutdownRequested) SetMinimized(entry.wparam == SIZE_MINIMIZED);
        // This must follow SetMinimized, since focus is worked out from the minimised flag.
        UpdateFocus();
        // Maximising the window is taken as a request for full screen.
        if (entry.wparam == SIZE_MAXIMIZED) ChangeScreenMode(false);
      }
      return;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
      widgetManager->DisplayChangedAll();
      widgetManager->MarkAllDirty();
      return;
    case WM_ACTIVATEAPP:
      if (entry.window == mainWindow && !windowHidden && !shutdownRequested) ApplyActivation();
      return;
    default:
      if (IsMouseMessage(message) && !windowHidden) HandleMouseMessage(entry);
      return;
  }
}

// Acts only on a real change, as WM_SIZE also arrives for ordinary resizing.
void KiteAppBase::SetMinimized(bool nowMinimized) {
  if (nowMinimized == minimized) return;
  minimized = nowMinimized;
  if (minimized) {
    if (muteWhenUnfocused) Mute(true);
  } else {
    if (muteWhenUnfocused) Unmute(true);
    widgetManager->MarkAllDirty();
  }
}

void KiteAppBase::ApplyActivation() {
  UpdateFocus();
  if (active && !framedWindow) widgetManager->MarkAllDirty();
  // Losing activation while a URL launch is pending is taken as the sign that another program has
  // opened it.
  if (urlLaunchPending && !active) UrlLaunchConfirmed(pendingUrl);
}

// Tries the engine's shortcuts first, then the developer keys if they are enabled, and passes on
// to the widgets what neither has consumed.
void KiteAppBase::HandleKeyDown(std::uint32_t message, int key) {
  lastInputTick = lastTimerPollTick;
  if (key == VK_RETURN && message == WM_SYSKEYDOWN) {
    if (!windowedRefused && !fullScreenRefused) {
      ChangeScreenMode(!windowed);
      // The releases of keys held during the switch may not arrive, so they are forgotten here.
      ClearKeyStates();
    }
    return;
  }
  // Windows reports keys pressed with both Ctrl and Alt as WM_KEYDOWN, so Enter gets past the
  // Alt+Enter test above. Neither shortcut returns, and the key still goes on to the code below.
  if (widgetManager->IsKeyDown(VK_CONTROL) && widgetManager->IsKeyDown(VK_MENU)) {
    if (key == VK_RETURN) {
      forceAltSize = !forceAltSize;
      ChangeScreenMode(windowed, Is3DAccelerated(), true);
    } else if (key == 'D') {
      debugKeysEnabled = !debugKeysEnabled;
    }
  }
  if (debugKeysEnabled && DebugKeyDown(key)) return;
  widgetManager->KeyDown(key);
}

void KiteAppBase::HandleTimerPoll(WindowHandle window) {
  if (windowHidden || !loopRunning) return;
  const std::uint32_t now = Now();
  // A gap of more than 500 ms between polls restarts the activity time. With polls at 10000 and
  // 10600 it becomes 10600, and the URL check below waits until after 15600. The unsigned
  // differences stay right when the tick count wraps.
  if (now - lastTimerPollTick > 500) activityStart = now;
  lastTimerPollTick = now;
  if (urlLaunchPending && now - activityStart > 5000) {
    const std::uint32_t waited = now - urlLaunchTick;
    // Being inactive 8 seconds after the launch counts as success; still being active after 12
    // seconds counts as failure.
    if (waited > 8000 && !active)
      UrlLaunchConfirmed(pendingUrl);
    else if (waited > 12000 && active)
      UrlLaunchFailed(pendingUrl);
  }
  int screenX = 0;
  int screenY = 0;
  cursor_position(screenX, screenY);
  int x = 0;
  int y = 0;
  ClientCursorPosition(x, y);
  const int width = displayInterface != nullptr ? displayInterface->mWidth : logicalWidth;
  const int height = displayInterface != nullptr ? displayInterface->mHeight : logicalHeight;
  // The rectangle alone is not enough: another window may cover the point, so the window found
  // there must be this one.
  const bool inside =
      window_from_point(screenX, screenY) == window && x >= 0 && y >= 0 && x < width && y < height;
  if (inside == mouseInWindow) return;
  RecordDemoCommand(false, inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_EXIT);
  if (!inside) {
    widgetManager->RemapMouse(x, y);
    widgetManager->MouseExit();
  }
  mouseInWindow = inside;
  ApplyCursor();
}

void KiteAppBase::HandleMouseMessage(const DeferredMessage& entry) {
  // The words are signed because a captured mouse can be left of or above the window: 0xFFFB means
  // -5.
  int x = signed_low_word(static_cast<std::uintptr_t>(entry.lparam));
  int y = signed_high_word(static_cast<std::uintptr_t>(entry.lparam));
  widgetManager->RemapMouse(x, y);
  lastInputTick = lastTimerPollTick;
  // The move goes first, so that widgets know what is under the mouse before they get a press.
  // ListWidget::MouseDown depends on this for its highlighted line.
  widgetManager->MouseMove(x, y);
  if (!mouseInWindow) {
    RecordDemoCommand(false, DEMO_MOUSE_ENTER);
    mouseInWindow = true;
    ApplyCursor();
  }
  const int code = ButtonCode(entry.message);
  if (code == 0) return;
  if (IsButtonDown(entry.message)) {
    // Capture lets the release reach this window even when the mouse has left it.
    set_capture(entry.window);
    widgetManager->MouseDown(x, y, code);
  } else if (IsButtonUp(entry.message)) {
    // MouseUp has not run yet, so the button being released is masked out. Capture ends only when
    // no other button is held: releasing right while left is down keeps it.
    if ((widgetManager->actualDownButtons & ~WidgetManager::ButtonBit(code)) == 0) release_capture();
    widgetManager->MouseUp(x, y, code);
  }
}

// Focus means active and not minimised. Callers change either flag and then call this, which acts
// only when the combined result changes.
void KiteAppBase::UpdateFocus() {
  const bool focus = active && !minimized;
  if (focus == hasFocus) return;
  hasFocus = focus;
  if (focus) {
    if (muteWhenUnfocused) Unmute(true);
    widgetManager->AppGotFocus();
    GotFocus();
  } else {
    if (muteWhenUnfocused) Mute(true);
    widgetManager->AppLostFocus();
    LostFocus();
    // The release of a held button may now go to another window, so capture and the held buttons
    // are given up here.
    release_capture();
    widgetManager->ReleaseHeldButtons();
  }
}

// Clears both records of the keys, the widget manager's table and the flags kept by
// QueueWindowMessage. The table is written directly, without going through KeyUp.
void KiteAppBase::ClearKeyStates() {
  for (bool& key : widgetManager->keyDown) key = false;
  ctrlDown = false;
  altDown = false;
}

// Stops the system from handling the characters of Alt+Enter and Alt+R, whose key presses are
// acted on elsewhere. The mask keeps the argument within the range std::tolower accepts.
bool KiteAppBase::IsSysCharHandled(int character) {
  const int lower = std::tolower(character & 0xFF);
  return lower == '\r' || lower == 'r';
}

void KiteAppBase::HandleNotifyMessage(WPARAM wparam, LPARAM) {
  if (wparam != 0) return;
  // A minimised window is restored first, as bringing it to the foreground would not open it.
  if (is_minimized(mainWindow)) show_window(mainWindow, SW_RESTORE);
  set_foreground_window(mainWindow);
}

// True means the key is used up; after false, HandleKeyDown passes it on to the widgets as well.
bool KiteAppBase::DebugKeyDown(int virtualKey) {
  const bool shift = widgetManager->IsKeyDown(VK_SHIFT);
  const bool ctrl = widgetManager->IsKeyDown(VK_CONTROL);
  switch (virtualKey) {
    case VK_F2:
      if (SectionProfiler::IsActive()) {
        SectionProfiler::End();
        ShowMessageBox(SectionProfiler::Report(), std::string("Perf Results"), 0);
        // The time spent in the report box must not count as a frame.
        ResetFrameClock();
      } else {
        ResetFrameClock();
        SectionProfiler::Begin(false);
      }
      return false;
    case VK_F3:
      // With Shift the overlay changes mode and is left on, even if it was off; without Shift it
      // is switched on or off.
      if (shift) {
        statsOverlayOn = true;
        statsOverlayMode = statsOverlayMode == 0 ? 1 : 0;
        widgetManager->MarkAllDirty();
        Overlay().RestartCounters();
      } else {
        statsOverlayOn = !statsOverlayOn;
        widgetManager->MarkAllDirty();
        if (statsOverlayOn) Overlay().RestartCounters();
      }
      return false;
    case VK_F5: wireframe = !wireframe; return false;
    case VK_F8:
      if (shift) {
        Switch3D(!Is3DAccelerated(), true);
        // The state is read again after the switch, so the box shows the mode actually reached.
        ShowMessageBox(FormatString("3D-Mode: %s", Is3DAccelerated() ? "ON" : "OFF"), std::string("Mode Switch"), 0);
        lastModeSwitchTick = Now();
      } else {
        ShowVideoStats();
      }
      return true;
    case VK_F10:
      if (ctrl) {
        // Comparing for equality works here because 0.25 has an exact binary value.
        updateMultiplier = updateMultiplier == 0.25 ? 1.0 : 0.25;
      } else if (shift) {
        stepMode = 0;
        ResetFrameClock();
      } else {
        stepMode = 1;
      }
      return true;
    case VK_F11:
      if (shift)
        DumpImages();
      else
        TakeScreenshot();
      return true;
    case 'R':
      // Tweakable constants are re-read from their sources; when nothing
      // changed the keys held for the warning box must not stay down.
      if (widgetManager->IsKeyDown(VK_MENU) && !ReparseTweakables()) ClearKeyStates();
      return false;
    default: return false;
  }
}

// The parsed flag is set once every switch has been handled and before the refusal check, which
// may end the program.
void KiteAppBase::ReadCommandLine() {
  SplitCommandLine(CommandLineSwitches());
  commandLineParsed = true;
  EndIfCommandLineRefused();
}

void KiteAppBase::SplitCommandLine(const std::string& text) {
  ForEachCommandLineSwitch(text, [this](const std::string& name, const std::string& value) { ParseCommandLine(name, value); });
}

}  // namespace Kite
