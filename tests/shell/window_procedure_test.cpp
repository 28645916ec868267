#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/instance_mutex.hpp"
#include "platform/message_box.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

using namespace platform;

// An initialised application whose input arrives as window messages and is
// processed by message passes of its loop.
class WindowProcedureTest : public ShellTest {
 protected:
  WindowProcedureTest() {
    app.Init();
    Pump();
    app.widgets().journal.clear();
  }

  // Sends a message through the window procedure, as dispatching does.
  LRESULT Send(std::uint32_t message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return send_message(app.mainWindow, message, wparam, lparam);
  }

  // One message pass of the loop.
  void Pump() {
    app.updateState = 0;
    bool updated = false;
    app.UpdateAppStep(updated);
  }

  void Key(int key, bool system = false) {
    Send(system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key));
    Pump();
  }

  TestApp app;
};

TEST_F(WindowProcedureTest, AltF4ClosesThroughOneQueuedClose) {
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F4), 0);
  Pump();
  EXPECT_TRUE(app.shutdownRequested);
  EXPECT_TRUE(app.closedByWindow);
}

TEST_F(WindowProcedureTest, TheSessionEndingShutsDownAtOnce) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Pump();
  EXPECT_TRUE(app.shutdownRequested);
  EXPECT_FALSE(app.closedByWindow);
}

TEST_F(WindowProcedureTest, OtherAltKeysAreSwallowedButReachTheWidgets) {
  EXPECT_EQ(Send(WM_SYSKEYDOWN, 'X'), 0);
  Pump();
  EXPECT_FALSE(app.shutdownRequested);
  EXPECT_EQ(app.widgets().journal, std::vector<std::string>{"key down 88"});
}

TEST_F(WindowProcedureTest, AltEnterTogglesFullScreenUnlessAModeWasRefused) {
  Key(VK_RETURN, true);
  EXPECT_FALSE(app.windowed);
  EXPECT_FALSE(app.framedWindow);
  Key(VK_RETURN, true);
  EXPECT_TRUE(app.windowed);
  EXPECT_EQ(app.initFramed, (std::vector<bool>{true, false, true}));
  app.fullScreenRefused = true;
  Key(VK_RETURN, true);
  EXPECT_TRUE(app.windowed);
}

TEST_F(WindowProcedureTest, DeveloperKeysWaitForCtrlAltD) {
  Key(VK_F5);
  EXPECT_FALSE(app.wireframe);  // an ordinary key for the widgets
  Key(VK_CONTROL);
  Key(VK_MENU);
  Key('D');
  EXPECT_TRUE(app.debugKeysEnabled);
  Send(WM_KEYUP, VK_CONTROL);
  Send(WM_KEYUP, VK_MENU);
  Pump();
  app.widgets().journal.clear();
  Key(VK_F5);
  EXPECT_TRUE(app.wireframe);
  Key(VK_F10);
  EXPECT_EQ(app.stepMode, 1);
  EXPECT_EQ(app.widgets().journal, std::vector<std::string>{"key down 116"});  // F10 stays with the engine
}

// A reparse reports in one box what it found: a warning when nothing changed,
// an error when a source of a constant in use is missing; which of the two
// depends on the constants other tests of the process have used, so only the
// box and the released keys are checked.
TEST_F(WindowProcedureTest, AltRReparsesTheTweakablesAndReleasesTheKeys) {
  app.debugKeysEnabled = true;
  Key(VK_MENU);
  Key('R', true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("MODVAL"), std::string::npos) << boxes[0];
  EXPECT_FALSE(app.widgets().IsKeyDown(VK_MENU));
}

TEST_F(WindowProcedureTest, MaximisingTheWindowSwitchesToFullScreen) {
  Send(WM_SIZE, SIZE_MAXIMIZED, make_lparam(640, 480));
  Pump();
  EXPECT_FALSE(app.windowed);
}

TEST_F(WindowProcedureTest, MinimisingMutesAndRestoringUnmutes) {
  Send(WM_ACTIVATEAPP, 1);
  Send(WM_SIZE, SIZE_MINIMIZED);
  Pump();
  EXPECT_TRUE(app.minimized);
  EXPECT_TRUE(app.IsMuted());
  EXPECT_FALSE(app.hasFocus);
  const int dirty = app.widgets().dirtyFlags;
  Send(WM_SIZE, SIZE_RESTORED, make_lparam(640, 480));
  Pump();
  EXPECT_FALSE(app.IsMuted());
  EXPECT_GT(app.widgets().dirtyFlags, dirty);
}

TEST_F(WindowProcedureTest, LosingTheFocusReleasesTheKeysStillDown) {
  Key('W');
  Send(WM_ACTIVATEAPP, 0);
  Pump();
  EXPECT_FALSE(app.active);
  EXPECT_EQ(app.widgets().journal, (std::vector<std::string>{"key down 87", "key up 87"}));
}

TEST_F(WindowProcedureTest, RepeatedTimersAndAnythingBehindACloseAreDropped) {
  Send(WM_TIMER, 100);
  Send(WM_TIMER, 100);
  Send(WM_DISPLAYCHANGE);
  Send(WM_SYSCOLORCHANGE);
  Send(WM_CLOSE);
  Send(WM_KEYDOWN, 'A');
  std::vector<std::uint32_t> queued;
  for (const auto& entry : app.deferredMessages) queued.push_back(entry.message);
  EXPECT_EQ(queued, (std::vector<std::uint32_t>{WM_TIMER, WM_DISPLAYCHANGE, WM_CLOSE}));
}

TEST_F(WindowProcedureTest, MouseMessagesMoveAndPressWithTheirButtonCodes) {
  Send(WM_MOUSEMOVE, 0, make_lparam(12, -3));
  Send(WM_RBUTTONDBLCLK, 0, make_lparam(12, -3));
  Send(WM_RBUTTONUP, 0, make_lparam(12, -3));
  Send(WM_MOUSEWHEEL, make_wparam(0, -240));
  Pump();
  EXPECT_TRUE(app.mouseInWindow);
  EXPECT_EQ(app.widgets().journal, (std::vector<std::string>{"move 12,-3", "move 12,-3", "press -2", "move 12,-3",
                                                             "release -1", "wheel -2"}));
}

class RecordingOptions : public TestApp {
 public:
  void ParseCommandLine(const std::string& name, const std::string& value) override {
    options.emplace_back(name, value);
  }
  std::vector<std::pair<std::string, std::string>> options;
};

TEST_F(ShellTest, TheCommandLineSplitsIntoNamesAndValues) {
  RecordingOptions app;
  app.SplitCommandLine("a=1 \"b c\" d=x");
  EXPECT_EQ(app.options, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b c", ""}, {"d", "x"}}));
  app.options.clear();
  app.SplitCommandLine("-demofile=\"my demo.dmo\"  -play");
  EXPECT_EQ(app.options,
            (std::vector<std::pair<std::string, std::string>>{{"-demofile", "my demo.dmo"}, {"-play", ""}}));
}

// A box that is shown ends the process with its own status, so that a death
// test can tell whether the refusal was shown or not.
constexpr int kBoxShownExitCode = 70;

class RefusingApp : public TestApp {
 public:
  bool IsUnattendedRun() override { return unattended; }
  bool unattended = false;
};

// Every switch is read before the start ends (a later one may say that
// nobody is there to answer); each refused one is written on standard error,
// then shown in the box unless the run is unattended, and the status is the
// refusal's own.
TEST_F(ShellTest, RefusedOptionsEndTheStartOnceTheWholeLineIsRead) {
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "unattended" : "attended");
    RefusingApp app;
    app.unattended = unattended;
    app.arguments = {{"-fly", "high"}, {"-record", ""}, {"-swim", ""}};
    const auto start = [&app] {
      platform::set_message_box_hook([](void*, const char* text, const char*, unsigned) -> int {
        std::fprintf(stderr, "box: %s\n", text);
        std::_Exit(kBoxShownExitCode);
      });
      app.ReadCommandLine();
    };
    const int status = unattended ? Kite::KiteAppBase::refusedCommandLineExitCode : kBoxShownExitCode;
    EXPECT_EXIT(start(), testing::ExitedWithCode(status),
                "Invalid command line parameter: -fly=high\nInvalid command line parameter: -swim\n");
  }
  RefusingApp app;
  app.ParseCommandLine("-fly", "");
  EXPECT_EQ(app.refusedCommandLine, std::vector<std::string>{"Invalid command line parameter: -fly"});
  app.RefuseCommandLineParameter("-time_scale", "0", "a number from 1 to 100");
  EXPECT_EQ(app.refusedCommandLine.back(), "Invalid command line parameter: -time_scale=0 (a number from 1 to 100)");
}

TEST_F(ShellTest, TheCrashOptionCrashesInEveryBuild) {
  TestApp app;
  // An access violation: the process dies by it (or by a sanitizer that caught it).
  EXPECT_DEATH(app.ParseCommandLine("-crash", ""), "");
}

class NotedApp : public TestApp {
 public:
  void HandleNotifyMessage(WPARAM wparam, LPARAM lparam) override {
    ++notices;
    TestApp::HandleNotifyMessage(wparam, lparam);
  }
  int notices = 0;
};

TEST_F(ShellTest, ASecondInstanceRaisesTheFirstAndEnds) {
  // Boxes are written where the death test reads them.
  const MessageBoxHook previous = set_message_box_hook([](void*, const char* text, const char*, unsigned) {
    std::fputs(text, stderr);
    return IDOK;
  });
  NotedApp app;
  app.productName = "ShellNotifyTest";
  app.singleInstance = true;
  app.Init();
  bool exists = false;
  InstanceMutex second = create_instance_mutex(L"ShellNotifyTestMutex", exists);
  EXPECT_TRUE(exists);
  close_instance_mutex(second);

  // The second instance, in a child process, tells the first and ends. The
  // child is a fresh process: a forked copy would end while holding locks of
  // the sound thread it no longer has. Its own start finds the first instance
  // and ends there, as a second instance does. The first pumps no message
  // while it waits for the child, so the child's notice is not answered in
  // time and its box says that the game is already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(app.HandleSecondInstance(), testing::ExitedWithCode(0), "ShellNotifyTest is already running");
  app.updateState = 0;
  bool updated = false;
  app.UpdateAppStep(updated);
  EXPECT_EQ(app.notices, 1);
  app.singleInstance = false;
  app.HandleSecondInstance();  // in screen-saver mode both run
  set_message_box_hook(previous);
}

}  // namespace
}  // namespace shell_test
