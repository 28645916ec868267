#include <gtest/gtest.h>

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/BaseCursorDrawer.hpp"
#include "engine/Graphics.hpp"
#include "platform/Clock.hpp"
#include "platform/desktop.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "display_window/x_screenshot.hpp"
#include "screens_window/x_input.hpp"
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

// A cursor the program draws itself: a square centred on the point.
constexpr std::uint32_t kCursorColour = 0xFF00FF;
struct SquareCursor : Kite::BaseCursorDrawer {
  void Draw(Kite::Graphics* g, int x, int y) override {
    g->SetColor(Kite::Color(0xFF000000u | kCursorColour));
    g->FillRect(x - 8, y - 8, 16, 16);
  }
};

// A grey picture of 1024 × 768 with a square of its own colour in each corner: top left, top right, bottom
// left, bottom right. A window that showed only part of the picture would show grey in some of its corners.
constexpr int kCornerSide = 64;
constexpr std::uint32_t kCornerColours[] = {0x2060A0, 0xE0C020, 0x20A040, 0xC03010};

void PaintCorners(Kite::Graphics& g) {
  g.SetColor(Kite::Color(0xFF808080u));
  g.FillRect(0, 0, 1024, 768);
  for (int i = 0; i < 4; ++i) {
    g.SetColor(Kite::Color(0xFF000000u | kCornerColours[i]));
    g.FillRect(i % 2 * (1024 - kCornerSide), i / 2 * (768 - kCornerSide), kCornerSide, kCornerSide);
  }
}

// Whether the pixel is the colour up to what the display's fills and the filter leave of it: a step or two
// of each channel (the software display's fills scale it by 255/256).
bool Near(std::uint32_t pixel, std::uint32_t rgb) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > 2) return false;
  return true;
}

// The window's pixel at (x, y) as the X server holds it; 0xFFFFFFFF when it cannot be read.
std::uint32_t ServerPixel(unsigned long window, int x, int y) {
  const std::vector<std::uint32_t> pixel = XWindowPixels(window, 1, 1, x, y);
  return pixel.size() == 1 ? pixel[0] : 0xFFFFFFFFu;
}

// On the 3-D path (true), as the game runs, or on the software display, its fallback.
class FittedWindowTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

// A game of 1024 × 768 in a framed window on the 800 × 600 desktop of the virtual server (xvfb-run's
// -screen argument), fitted into it as the application layer fits it: the whole picture is stretched over
// the smaller client area, each of its corners in the window's. With the pointer at the client area's four
// corners and in its middle, the program sees it over its picture, the window shows the program's cursor
// there, and the X server shows no cursor of its own (the program draws its own), never the system's arrow.
TEST_P(FittedWindowTest, ShowsTheWholePictureAndTheProgramsOwnCursorOverItsWholeArea) {
  int desktopWidth = 0;
  int desktopHeight = 0;
  ASSERT_TRUE(platform::screen_size(desktopWidth, desktopHeight));
  ASSERT_EQ(desktopWidth, 800);
  ASSERT_EQ(desktopHeight, 600);
  TestApp app;
  app.logicalWidth = 1024;
  app.logicalHeight = 768;
  app.Init();
  ASSERT_TRUE(app.framedWindow);
  platform::show_window(app.mainWindow, platform::SW_SHOW);
  ASSERT_TRUE(platform::move_window(app.mainWindow, 0, 0, desktopWidth, desktopHeight));
  if (GetParam()) app.Switch3D(true, true);
  ASSERT_EQ(app.Is3DAccelerated(), GetParam());
  app.widgets().drawsSomething = true;
  app.widgets().paint = PaintCorners;
  app.msPerPass = 1;
  app.loopRunning = true;  // as in Start's loop, where the mouse polls run
  const auto cursor = std::make_shared<SquareCursor>();
  app.SetCursorImage(0, cursor);
  app.EnableCustomCursors(true);
  app.SetCursor(0);
  app.StartCursorThread();
  // Passes of the loop until `done` or a few seconds have passed.
  const auto runUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      bool updated = false;
      app.UpdateAppStep(updated);
      SDL_Delay(1);
    }
  };

  XInput input;
  ASSERT_TRUE(input.can_fake_input());
  unsigned long window = 0;
  runUntil([&] {
    window = input.window_of(static_cast<int>(::getpid()));
    return window != 0 && input.size_of(window).first == desktopWidth;
  });
  ASSERT_NE(window, 0u);
  ASSERT_EQ(input.size_of(window), std::make_pair(desktopWidth, desktopHeight));

  // The pointer stays in the middle of the desktop, away from the corners, until the picture shows.
  const struct {
    int x, y;
  } corners[] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}};
  const auto cornersShown = [&] {
    for (int i = 0; i < 4; ++i)
      if (!Near(ServerPixel(window, corners[i].x, corners[i].y), kCornerColours[i])) return false;
    return true;
  };
  runUntil(cornersShown);
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t shown = ServerPixel(window, corners[i].x, corners[i].y);
    EXPECT_TRUE(Near(shown, kCornerColours[i]))
        << "at " << corners[i].x << "," << corners[i].y << ": " << std::hex << shown << " for " << kCornerColours[i];
  }

  const struct {
    int x, y;  // in the client area
  } points[] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}};
  for (const auto& point : points) {
    input.move_pointer(window, point.x, point.y);
    // Passes of the loop for a while: its mouse polls, ten a (manual) frame time, may take the pointer away.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    runUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    const std::string where = std::to_string(point.x) + "," + std::to_string(point.y);
    EXPECT_EQ(app.mappedCursorX, point.x * 1024 / 800) << where;
    EXPECT_EQ(app.mappedCursorY, point.y * 768 / 600) << where;
    EXPECT_TRUE(app.mouseInWindow) << where;
    EXPECT_EQ(app.display().mCursorDrawer, cursor) << where;
    EXPECT_TRUE(input.cursor_blank()) << "the server shows a cursor of its own at " << where;
    // A pixel of the drawn square a few pixels in from the pointer, towards the window's middle.
    const int inX = point.x + (point.x < 400 ? 3 : -3);
    const int inY = point.y + (point.y < 300 ? 3 : -3);
    const std::uint32_t shown = ServerPixel(window, inX, inY);
    EXPECT_TRUE(Near(shown, kCursorColour)) << "no cursor drawn at " << where << ": " << std::hex << shown;
  }
  app.RequestShutdown();
}

INSTANTIATE_TEST_SUITE_P(Displays, FittedWindowTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Direct3D" : "Software"); });

// A virtual X server of its own, started for one test: its display number,
// and the process to stop; no display where the server does not start.
struct OwnXServer {
  std::string display;
  pid_t process = -1;
};

OwnXServer StartOwnXServer() {
  int ready[2];
  if (::pipe(ready) != 0) return {};
  const pid_t server = ::fork();
  if (server == 0) {
    ::close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  std::string number;
  char c = 0;
  while (server > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(ready[0]);
  if (number.empty()) return {};
  return {":" + number, server};
}

// Written by the destructors of static objects, which the end must not run.
struct StaticDestructorWitness {
  ~StaticDestructorWitness() { std::fputs("a static destructor ran\n", stderr); }
};

// The X server goes away under a shown window: the program ends at once with
// status 1 and says why, without the destructors of static objects, which
// would run while the call that met the loss still uses them.
TEST(DisplayLost, TheProgramEndsAtOnceWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static StaticDestructorWitness witness;
        const OwnXServer server = StartOwnXServer();
        if (server.display.empty()) std::exit(3);
        ::setenv("DISPLAY", server.display.c_str(), 1);
        if (!platform::start_windowing()) std::exit(4);
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
        if (window == nullptr) std::exit(5);
        SDL_PumpEvents();
        ::kill(server.process, SIGKILL);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
          SDL_PumpEvents();
          SDL_SetWindowTitle(window, "still here");
          SDL_Delay(5);
        }
        std::exit(6);
      },
      ::testing::ExitedWithCode(1), "The connection to the X display was lost: the program ends\\.\n$");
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
