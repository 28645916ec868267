#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/Clock.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

// Runs under a virtual X server (xvfb-run), with no window manager: the
// application opens its real window, and real X events reach its widgets.
TEST_F(ShellTest, TheRealWindowOpensTakesRealEventsAndCloses) {
  TestApp app;
  app.Init();
  ASSERT_NE(platform::sdl_window(app.mainWindow), nullptr);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  platform::show_window(app.mainWindow, platform::SW_SHOW);
  app.msPerPass = 1;

  bool warped = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The client area the system reports for the window, empty until it is mapped.
  const auto clientArea = [&] {
    platform::ScreenRect client{};
    if (!platform::client_rect(app.mainWindow, client)) return Kite::Rect();
    return Kite::Rect(client.left, client.top, client.right - client.left, client.bottom - client.top);
  };
  const auto moved = [&] {
    const auto& journal = app.widgets().journal;
    return std::find(journal.begin(), journal.end(), "move 20,30") != journal.end();
  };
  while (!moved() && std::chrono::steady_clock::now() < deadline) {
    bool updated = false;
    app.UpdateAppStep(updated);
    if (!warped && clientArea().width > 0) {
      // The window is mapped: move the pointer over it for real.
      SDL_WarpMouseInWindow(platform::sdl_window(app.mainWindow), 20, 30);
      warped = true;
    }
    SDL_Delay(1);
  }
  EXPECT_TRUE(warped);
  EXPECT_TRUE(moved());
  EXPECT_TRUE(app.mouseInWindow);
  EXPECT_EQ(clientArea(), Kite::Rect(0, 0, 640, 480));

  app.RequestShutdown();
  EXPECT_TRUE(app.windowHidden || !(SDL_GetWindowFlags(platform::sdl_window(app.mainWindow)) & SDL_WINDOW_SHOWN));
}

// A shown, focused window whose application has nothing to draw: between
// two updates the loop waits in the window system's message wait instead of
// passing again and again, so an idle game costs next to nothing.
TEST_F(ShellTest, AFocusedIdleWindowWaitsBetweenUpdates) {
  platform::install_clock(nullptr);  // real time: the wait is the window system's own
  TestApp app;
  app.waitWhenIdle = true;  // as the program runs; the other tests drive the loop pass by pass
  app.Init();
  app.loadingHandedOver = true;
  platform::show_window(app.mainWindow, platform::SW_SHOW);
  SDL_RaiseWindow(platform::sdl_window(app.mainWindow));
  app.ResetFrameClock();
  int passes = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    bool updated = false;
    app.UpdateAppStep(updated);
    ++passes;
  }
  EXPECT_GE(app.updateCount, 30);  // updates every 10 ms go on
  EXPECT_GT(app.sleepCount, app.updateCount / 2);
  // A loop that never waited would pass hundreds of thousands of times.
  EXPECT_LT(passes, 20 * app.updateCount) << app.updateCount << " updates";
  app.RequestShutdown();
}

}  // namespace
}  // namespace shell_test

int main(int argc, char** argv) {
  // The X server that xvfb-run started, not a dummy.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
