// The cursors (system and software) and the two worker threads: the cursor
// thread that keeps the software cursor with the mouse between frames, and
// the loading thread.
#include <algorithm>

#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/crash_handler.hpp"
#include "platform/cursor.hpp"
#include "platform/debugger.hpp"
#include "platform/thread.hpp"
#include "platform/window.hpp"

namespace Kite {

namespace {

// Kinds run from 0 to 12. ApplyCursor and SetCursorImage check a kind against this count before
// they index cursorDrawers with it.
constexpr int cursorKindCount = 13;
constexpr int hiddenCursorKind = 11;
constexpr int alwaysSoftwareCursorKind = 12;

std::uint32_t Now() { return platform::clock().tick_count(); }

// Starts a detached worker of the application; it gets its own crash stack.
void StartWorker(platform::ThreadRoutine routine, KiteAppBase* app) {
  // The handle is closed at once because nobody joins the worker. Its end is seen through flags
  // such as loadingThreadDone instead.
  if (platform::ThreadHandle thread = platform::begin_thread(0, routine, app, 0, nullptr))
    platform::close_thread_handle(thread);
}

}  // namespace

// Kind 0 and any number outside the table give the arrow. Kinds 11 and 12 give null, so without a
// drawer or an override cursor they show no system pointer.
CursorHandle KiteAppBase::SystemCursorOf(int kind) {
  switch (kind) {
    case 1: return handCursor;
    case 2: return dragCursor;
    case 3: return platform::load_cursor(platform::IDC_IBEAM);
    case 4: return platform::load_cursor(platform::IDC_NO);
    case 5: return platform::load_cursor(platform::IDC_SIZEALL);
    case 6: return platform::load_cursor(platform::IDC_SIZENESW);
    case 7: return platform::load_cursor(platform::IDC_SIZENS);
    case 8: return platform::load_cursor(platform::IDC_SIZENWSE);
    case 9: return platform::load_cursor(platform::IDC_SIZEWE);
    case 10: return platform::load_cursor(platform::IDC_WAIT);
    case hiddenCursorKind:
    case alwaysSoftwareCursorKind: return nullptr;
    default: return platform::load_cursor(platform::IDC_ARROW);
  }
}

// Decides between system and software cursor from the current state, so it has to run again after
// a change to the kind, the drawers, the custom cursor switch or the mouse being in the window. It
// does nothing until the display interface exists.
void KiteAppBase::ApplyCursor() {
  if (displayInterface == nullptr) return;
  bool changed = false;
  // SetCursor stores its kind unchecked, so the range test has to come before the array is read.
  const bool hasDrawer = cursorKind >= 0 && cursorKind < cursorKindCount && cursorDrawers[cursorKind] != nullptr;
  if (windowHidden || !mouseInWindow) {
    platform::set_cursor(platform::load_cursor(platform::IDC_ARROW));
    // Outside the window the drawer is taken away too, otherwise a software cursor would stay
    // behind in the picture.
    changed = displayInterface->SetCursorDrawer(nullptr);
  } else if (hasDrawer && (playingDemo || customCursorsEnabled || cursorKind == alwaysSoftwareCursorKind)) {
    changed = displayInterface->SetCursorDrawer(cursorDrawers[cursorKind]);
    if (playingDemo) {
      // The real mouse has no effect during a playback: say so over the picture.
      int x = 0;
      int y = 0;
      ClientCursorPosition(x, y);
      const bool overClient = x >= 0 && y >= 0 && x < logicalWidth && y < logicalHeight;
      platform::set_cursor(platform::load_cursor(overClient ? platform::IDC_NO : platform::IDC_ARROW));
    } else {
      // The drawer paints the pointer here, and a system cursor left on would show a second one.
      platform::set_cursor(nullptr);
    }
  } else {
    platform::set_cursor(overrideCursor != nullptr ? overrideCursor : SystemCursorOf(cursorKind));
    changed = displayInterface->SetCursorDrawer(nullptr);
  }
  // A drawer that was swapped changes the picture even if nothing else moved, so a draw is forced.
  if (changed) forceDraw = true;
}

void KiteAppBase::SetCursor(int kind) {
  cursorKind = kind;
  ++cursorSetCount;
  ApplyCursor();
}

void KiteAppBase::EnableCustomCursors(bool enabled) {
  customCursorsEnabled = enabled;
  ApplyCursor();
}

void KiteAppBase::SetCursorImage(int kind, std::shared_ptr<BaseCursorDrawer> drawer) {
  if (kind < 0 || kind >= cursorKindCount) return;
  cursorDrawers[kind] = std::move(drawer);
  ApplyCursor();
}

// Gives the real mouse relative to the client area. A mouse at 500,400 on the screen with the
// client origin at 300,250 gives 200,150; left of or above the client area the result is negative.
void KiteAppBase::ClientCursorPosition(int& x, int& y) {
  int left = 0;
  int top = 0;
  platform::cursor_position(x, y);
  platform::client_origin(mainWindow, left, top);
  x -= left;
  y -= top;
}

// The position is mapped in locals and stored afterwards, so the cursor thread does not pick up
// unmapped window coordinates.
void KiteAppBase::PublishCursorPosition() {
  int x = 0;
  int y = 0;
  ClientCursorPosition(x, y);
  widgetManager->RemapMouse(x, y);
  mappedCursorX = x;
  mappedCursorY = y;
}

// The flag is set before the worker starts, so a second call returns early. The priority raised
// here is the caller's own; the worker raises its own in CursorThreadProc.
void KiteAppBase::StartCursorThread() {
  if (cursorThreadRunning) return;
  cursorThreadRunning = true;
  platform::set_current_thread_priority(platform::THREAD_PRIORITY_ABOVE_NORMAL);
  StartWorker(
      [](void* app) -> unsigned {
        platform::set_up_crash_stack();
        static_cast<KiteAppBase*>(app)->CursorThreadProc();
        return 0;
      },
      this);
}

void KiteAppBase::CursorThreadProc() {
  // A cursor that has stood still for a second is looked at less often: on
  // an idle game these polls would be most of the wake-ups. Its first move
  // is seen within one slow poll, every later one within a fast poll.
  constexpr std::uint32_t movingPollMs = 10;
  constexpr std::uint32_t stillPollMs = 40;
  constexpr int pollsBeforeStill = 100;
  platform::set_current_thread_priority(platform::THREAD_PRIORITY_ABOVE_NORMAL);
  int lastX = 0;
  int lastY = 0;
  int seenX = 0;
  int seenY = 0;
  int stillPolls = 0;
  while (!shutdownRequested) {
    const int x = playingDemo ? demoMouseX.load() : mappedCursorX.load();
    const int y = playingDemo ? demoMouseY.load() : mappedCursorY.load();
    // Any move resets the count to 0. It stops at 100, which at 10 ms a poll is about one second,
    // and the slow poll begins there.
    stillPolls = x != seenX || y != seenY ? 0 : std::min(stillPolls + 1, pollsBeforeStill);
    seenX = x;
    seenY = y;
    DDInterface* display = displayInterface.get();
    if (display != nullptr) {
      if (drawCount != 0) {
        // After a draw the comparison starts from where the cursor was really drawn, not from
        // where this thread last put it.
        lastX = display->mCursorDrawnX;
        lastY = display->mCursorDrawnY;
      }
      if (x != lastX || y != lastY) {
        // No frame is due soon (or presents are held back): move it now.
        if (Now() - nextDrawAllowed > display->mMillisecondsPerFrame + 5) {
          display->SetCursorPos(x, y);
          lastX = x;
          lastY = y;
        } else {
          // A frame is close, so the position is left for it. lastX and lastY stay as they are, so
          // a later poll still sees the difference and can move the cursor itself if the frame
          // does not come.
          display->mCursorX = x;
          display->mCursorY = y;
        }
      }
    }
    platform::sleep_ms(stillPolls < pollsBeforeStill ? movingPollMs : stillPollMs);
  }
  cursorThreadRunning = false;
}

void KiteAppBase::StartLoadingThread() {
  if (loadingThreadStarted) return;
  extraSleep = true;
  platform::set_current_thread_priority(platform::THREAD_PRIORITY_ABOVE_NORMAL);
  // Set before the worker exists, so WaitForLoadingThread waits from this moment on.
  loadingThreadStarted = true;
  StartWorker(
      [](void* pointer) -> unsigned {
        platform::set_up_crash_stack();
        auto* app = static_cast<KiteAppBase*>(pointer);
        app->LoadingThreadProc();
        const std::string trace = FormatString("Resource Loading Time: %d\r\n", static_cast<int>(Now() - app->startTick));
        platform::output_debug_string(trace.c_str());
        // Set last, after the worker's final use of the application, because WaitForLoadingThread
        // lets its caller go on as soon as it is true.
        app->loadingThreadDone = true;
        return 0;
      },
      this);
}

// Takes back what StartLoadingThread set on the calling side, the raised priority and extraSleep,
// before OnLoadingHandover runs.
void KiteAppBase::PerformLoadingHandover() {
  platform::set_current_thread_priority(platform::THREAD_PRIORITY_NORMAL);
  loadingHandedOver = true;
  extraSleep = false;
  OnLoadingHandover();
}

void KiteAppBase::SetWaitingForLoads(bool waiting) {
  waitingForLoads = waiting;
  // The draw schedule restarts from now, not from a time that passed during the wait.
  if (!waiting) nextDrawAllowed = Now();
}

// Polls every 20 ms and returns at once if no loading thread was started.
void KiteAppBase::WaitForLoadingThread() {
  while (loadingThreadStarted && !loadingThreadDone) platform::sleep_ms(20);
}

}  // namespace Kite
