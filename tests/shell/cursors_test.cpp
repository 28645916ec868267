/*
 * Checks which cursor picture is shown, how the cursor thread moves it and how the loading thread
 * is handed over to the main one. The cursor tests share an initialized application with the mouse
 * inside its window and look at what reaches its display. The last test runs a loading thread of
 * its own and steps the updates by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/BaseCursorDrawer.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

class CursorsTest : public ShellTest {
 protected:
  CursorsTest() {
    app.Init();
    app.mouseInWindow = true;
  }

  struct Drawer : Kite::BaseCursorDrawer {
    // Draws nothing, because the tests only compare which drawer is in place.
    void Draw(Kite::Graphics*, int, int) override {}
  };
  std::shared_ptr<Kite::BaseCursorDrawer> NewDrawer() { return std::make_shared<Drawer>(); }

  // Waits (for real) until the condition holds, at most two seconds.
  template <class Condition>
  bool Eventually(Condition condition) {
    // 200 rounds of 10 ms make the two seconds. The condition is tested before each sleep, so a
    // quick success costs no wait.
    for (int i = 0; i < 200 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
  }

  TestApp app;
};

TEST_F(CursorsTest, KindTwelveShowsItsDrawerEvenWithoutCustomCursors) {
  auto twelve = NewDrawer();
  app.SetCursorImage(12, twelve);
  // Reset after the image is set, so that only SetCursor can account for the flag checked below.
  app.forceDraw = false;
  app.SetCursor(12);
  EXPECT_EQ(app.display().mCursorDrawer, twelve);
  EXPECT_TRUE(app.forceDraw);  // a changed drawer is presented at the next draw
}

TEST_F(CursorsTest, OtherDrawersNeedCustomCursors) {
  auto hand = NewDrawer();
  app.SetCursorImage(1, hand);
  app.SetCursor(1);
  EXPECT_EQ(app.display().mCursorDrawer, nullptr);
  app.EnableCustomCursors(true);
  EXPECT_EQ(app.display().mCursorDrawer, hand);
  app.mouseInWindow = false;
  app.ApplyCursor();
  EXPECT_EQ(app.display().mCursorDrawer, nullptr);  // outside the window: the arrow
}

TEST_F(CursorsTest, KindsOutsideTheTableAreIgnored) {
  // One past kind 12 and one below zero, the nearest numbers on either side of the table.
  app.SetCursorImage(13, NewDrawer());
  app.SetCursorImage(-1, NewDrawer());
  for (const auto& drawer : app.cursorDrawers) EXPECT_EQ(drawer, nullptr);
}

TEST_F(CursorsTest, TheCursorThreadMovesTheCursorOnlyWhenNoFrameIsDue) {
  app.mappedCursorX = 30;
  app.mappedCursorY = 40;
  app.nextDrawAllowed = platform::clock().tick_count();  // a frame was just presented
  app.StartCursorThread();
  EXPECT_TRUE(Eventually([&] { return app.display().mCursorX.load() == 30; }));
  // While a frame is recent the thread only passes the new position on; drawing it is the job of
  // the next present.
  EXPECT_EQ(app.display().mCursorDrawnX.load(), 0);  // left to the next present
  // A second in the past means no frame is due soon, so the thread now draws the cursor itself.
  app.nextDrawAllowed = platform::clock().tick_count() - 1000;  // the picture is idle
  EXPECT_TRUE(Eventually([&] { return app.display().mCursorDrawnX == 30 && app.display().mCursorDrawnY == 40; }));
  app.RequestShutdown();
  EXPECT_FALSE(app.cursorThreadRunning);
}

class LoadingApp : public TestApp {
 public:
  void LoadingThreadProc() override {
    // 2 of 4 steps give the progress of 0.5 that is checked once the thread has ended.
    loadingTotal = 4;
    loadingProgress = 2;
  }
  void OnLoadingHandover() override { ++handovers; }
  int handovers = 0;
};

TEST_F(ShellTest, TheLoadingThreadIsHandedOverOnceAtAnUpdate) {
  LoadingApp app;
  app.Init();
  EXPECT_EQ(app.GetLoadingProgress(), 0.0);
  app.StartLoadingThread();
  app.WaitForLoadingThread();
  EXPECT_EQ(app.GetLoadingProgress(), 0.5);
  EXPECT_TRUE(app.extraSleep);
  app.DoUpdateFrames();
  // The second call shows that the handover is not repeated. After it progress counts as 1.0,
  // although only 2 of 4 steps were reported.
  app.DoUpdateFrames();
  EXPECT_EQ(app.handovers, 1);
  EXPECT_FALSE(app.extraSleep);
  EXPECT_EQ(app.GetLoadingProgress(), 1.0);
}

}  // namespace
}  // namespace shell_test
