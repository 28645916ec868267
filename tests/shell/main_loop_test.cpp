#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Widget.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

// An application ready to run passes by hand: initialised, the loading
// handed over, and the clock's debt at zero.
class MainLoopTest : public ShellTest {
 protected:
  MainLoopTest() {
    app.Init();
    app.loadingHandedOver = true;
    app.widgets().drawsSomething = true;
    Drain(app);
    app.ResetFrameClock();
  }

  std::string After(int milliseconds) {
    clock.advance_ms(static_cast<std::uint64_t>(milliseconds));
    return Drain(app);
  }

  TestApp app;
};

TEST_F(MainLoopTest, DebtIsWorkedOffInUpdatesThenOneDraw) {
  EXPECT_EQ(After(30), "UUUD");
  EXPECT_EQ(After(9), "");  // not a whole update yet
  EXPECT_EQ(After(1), "UD");
}

TEST_F(MainLoopTest, DebtIsCappedAndDrawsComeEveryNineUpdates) {
  EXPECT_EQ(After(5000), "UUUUUUUUUD" "UUUUUUUUUD" "UUD");  // 200 ms at most
}

TEST_F(MainLoopTest, MultiplierSetsThePeriodAndTheUpdatesBetweenDraws) {
  app.updateMultiplier = 2.0;
  EXPECT_EQ(After(30), "UUUUUUD");
  EXPECT_EQ(After(200), std::string(19, 'U') + "D" + std::string(19, 'U') + "D" + "UUD");
  app.updateMultiplier = 0;
  EXPECT_EQ(After(100), "");
  EXPECT_EQ(app.idleWaitMs, app.frameTime);  // nothing due: the pump may wait
}

TEST_F(MainLoopTest, BeforeTheLoadingHandOverUpdatesRunWithoutDraws) {
  app.loadingHandedOver = false;
  EXPECT_EQ(After(150), std::string(15, 'U') + "D");
}

TEST_F(MainLoopTest, AnUnchangedScreenIsPresentedOnceASecond) {
  app.widgets().drawsSomething = false;
  std::string events;
  for (int i = 0; i < 250; ++i) events += After(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), 'U'), 250);
  EXPECT_EQ(std::count(events.begin(), events.end(), 'D'), 2);  // at one and two seconds
}

TEST_F(MainLoopTest, WhileWaitingForLoadsFramesComeFiftyMillisecondsApart) {
  app.SetWaitingForLoads(true);
  std::vector<int> drawn_at;
  for (int ms = 10; ms <= 200; ms += 10) {
    const std::string events = After(10);
    EXPECT_EQ(events.front(), 'U') << ms;  // the updates go on at every period
    if (events.find('D') != std::string::npos) drawn_at.push_back(ms);
  }
  EXPECT_EQ(drawn_at, (std::vector<int>{10, 50, 100, 150, 200}));
  // The wait over, the next frame comes at once.
  app.SetWaitingForLoads(false);
  EXPECT_EQ(After(10), "UD");
}

TEST_F(MainLoopTest, RefreshSteppingSwitchesItselfOffWhenItRunsTooFast) {
  // Full screen, stepping by refreshes: an update is due after every draw.
  app.framedWindow = false;
  app.waitForVSync = true;
  app.refreshRate = 100;
  clock.advance_ms(10000);
  std::string events;
  while (app.updateCount < 399) events += Drain(app, 4);
  EXPECT_FALSE(app.vsyncBroken);  // checks at 100 (too long since the start), 200 and 300
  while (app.updateCount < 400) Drain(app, 1);
  EXPECT_TRUE(app.vsyncBroken);  // the third fast second in a row
}

TEST_F(MainLoopTest, AShutDownFromAnotherThreadWaitsForTheMainThread) {
  std::thread([&] { app.RequestShutdown(); }).join();
  EXPECT_FALSE(app.shutdownRequested);
  EXPECT_TRUE(app.crossThreadShutdown);
  After(10);
  EXPECT_TRUE(app.shutdownRequested);
}

class CountedWidget : public Kite::Widget {
 public:
  explicit CountedWidget(int& deleted) : deleted(deleted) {}
  ~CountedWidget() override { ++deleted; }
  int& deleted;
};

TEST_F(MainLoopTest, AWidgetQueuedOutsideANestedStepOutlivesIt) {
  int deleted = 0;
  app.updateDepth = 1;
  app.QueueWidgetDeletion(new CountedWidget(deleted));  // by the outer step
  app.updateDepth = 2;
  app.QueueWidgetDeletion(new CountedWidget(deleted));  // inside the nested one
  app.ProcessSafeDeleteList();
  EXPECT_EQ(deleted, 1);  // the nested step's own widget only
  app.updateDepth = 1;
  app.ProcessSafeDeleteList();
  EXPECT_EQ(deleted, 2);
  app.updateDepth = 0;
}

TEST_F(ShellTest, AnApplicationRunsItsUpdatesAndShutsDownInOrder) {
  {
    TestApp app;
    app.registryKey = "Corvalen\\ShellTest";
    app.Init();
    EXPECT_TRUE(app.initialized);
    ASSERT_NE(app.mainWindow, nullptr);
    EXPECT_TRUE(app.registryLoaded);
    app.widgets().drawsSomething = true;
    app.msPerPass = 1;
    app.stopAfterUpdates = 50;
    app.Start();
    EXPECT_EQ(app.updateCount, 50);
    EXPECT_FALSE(app.loopRunning);
    EXPECT_GT(app.presentCount, 0);
    int inProgress = -1;
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", inProgress));
    EXPECT_EQ(inProgress, 0);  // ended in order
  }
  EXPECT_EQ(Kite::gAppBase, nullptr);
}

TEST_F(ShellTest, AShutDownBeforeStartEndsStartAtOnce) {
  TestApp app;
  app.Init();
  app.RequestShutdown();
  app.Start();
  EXPECT_EQ(app.updateCount, 0);
}

}  // namespace
}  // namespace shell_test
