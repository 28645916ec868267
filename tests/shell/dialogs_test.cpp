/*
 * Checks dialogs, message boxes, web address launches and the system information text, then the
 * different behaviour of a program run as a screen saver. The first fixture starts a 1024 x 768
 * application, and its tests call the application directly and inspect the dialogs, boxes and
 * flags left behind. The second reads a "-screensaver" argument before starting, and feeds mouse
 * events through SDL and single update steps, so that its moves take the same path as real input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Dialog.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

class DialogsTest : public ShellTest {
 protected:
  DialogsTest() {
    app.logicalWidth = 1024;
    app.logicalHeight = 768;
    app.Init();
  }
  TestApp app;
};

// A width of 0 means that the application chooses: half of 1024 is 512, which leaves (1024 - 512)
// / 2 = 256 on each side.
TEST_F(DialogsTest, ADialogWithoutAWidthIsPlacedInTheUpperMiddle) {
  Kite::Dialog* dialog = app.ShowDialog(4, true, L"Header", L"Lines", L"Footer", 0);
  EXPECT_EQ(dialog->width, 512);
  EXPECT_EQ(dialog->x, 256);
  EXPECT_EQ(dialog->y, 153);
  EXPECT_EQ(app.FindDialog(4), dialog);
}

// An id belongs to one dialog at a time. Showing it again takes the first dialog out of the
// widgets, which is the one detach counted here, and queues it for deletion instead of deleting it
// at once.
TEST_F(DialogsTest, ShowingAnIdAgainReplacesItsDialog) {
  app.ShowDialog(4, false, L"first", L"", L"", 0);
  app.ShowDialog(4, false, L"second", L"", L"", 0);
  EXPECT_EQ(app.GetDialogCount(), 1);
  EXPECT_EQ(app.FindDialog(4)->header, L"second");
  EXPECT_EQ(app.widgets().detached, 1);
  EXPECT_EQ(app.safeDeleteList.size(), 1u);  // the old one goes at a safe depth
}

TEST_F(DialogsTest, RemovingGivesAnUnchosenMinusOneAZero) {
  Kite::Dialog* cancelled = app.ShowDialog(1, false, L"", L"", L"", 0);
  cancelled->result = -1;
  Kite::Dialog* untouched = app.ShowDialog(2, false, L"", L"", L"", 0);
  // With these arguments the dialog leaves the application but is not deleted. The test can
  // therefore still read its result, and has to delete it itself.
  EXPECT_TRUE(app.RemoveDialog(1, true, false));
  EXPECT_TRUE(app.RemoveDialog(2, true, false));
  EXPECT_EQ(cancelled->result, 0);
  EXPECT_EQ(untouched->result, Kite::Dialog::NoResult);
  // An id that no dialog has is reported by false.
  EXPECT_FALSE(app.RemoveDialog(3));
  delete cancelled;
  delete untouched;
}

TEST_F(DialogsTest, OnlyWebAddressesAreOpenedAndOnlyOnceWhilePending) {
  EXPECT_FALSE(app.LaunchUrl("file:///etc/passwd", false));
  EXPECT_FALSE(app.urlLaunchPending);
  // The pending launch is set by hand, so the call below returns true without starting a browser.
  app.urlLaunchPending = true;
  app.pendingUrl = "https://example.invalid/survey";
  EXPECT_TRUE(app.LaunchUrl("https://example.invalid/survey", true));  // no second launch
  app.shutdownAfterUrl = true;
  // Confirming the pending address ends the wait, and because shutdownAfterUrl is set it also asks
  // the program to shut down.
  app.UrlLaunchConfirmed(app.pendingUrl);
  EXPECT_FALSE(app.urlLaunchPending);
  EXPECT_TRUE(app.shutdownRequested);
}

TEST_F(DialogsTest, TheSystemInformationTellsHowLongTheProgramRan) {
  app.productName = "Tidewell";
  app.productVersion = "1.0.0.20";
  // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 01:02:05.
  clock.advance_ms(3725 * 1000);
  const std::string text = app.BuildSystemInfoText();
  EXPECT_EQ(text.rfind("Product: Tidewell\r\nVersion: 1.0.0.20\r\nTime Loaded: 01:02:05\r\nFullscreen: No\r\n", 0), 0u);
  EXPECT_NE(text.find("Primary ThreadId: "), std::string::npos);
}

TEST_F(DialogsTest, AMessageBoxLeavesNoKeyHeld) {
  // The key is down when the box opens, and no release ever reaches the widgets. Without clearing
  // it, the application would go on treating the key as held after the box has closed.
  app.widgets().KeyDown('A');
  EXPECT_EQ(app.ShowMessageBox(std::string("text"), std::string("caption"), platform::MB_OKCANCEL), platform::IDCANCEL);
  EXPECT_FALSE(app.widgets().IsKeyDown('A'));
  EXPECT_EQ(boxes.back(), "caption: text");
}

// A screen saver: a program started with "-screensaver".
class ScreenSaverTest : public ShellTest {
 protected:
  ScreenSaverTest() {
    app.registryKey = "Corvalen\\Saver";
    app.arguments = {{"-screensaver", ""}};
    app.ReadCommandLine();  // before the settings are read, as a saver's start does
    app.Init();
  }

  // Each call queues one motion event and runs one update step from state 0. The event carries the
  // SDL id of the main window so that it is matched to that window. SDL copies the event, so the
  // local variable may go out of scope.
  void MoveMouseTo(int x, int y) {
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(platform::sdl_window(app.mainWindow));
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    app.updateState = 0;
    bool updated = false;
    app.UpdateAppStep(updated);
  }

  TestApp app;
};

// The first box replaces the text of an earlier run and the second is appended to it. Even a
// yes/no question is answered with IDOK, and nothing reaches the recorded boxes, as a saver has
// nobody to answer them.
TEST_F(ScreenSaverTest, BoxesGoToTheErrorFileAndAreAnsweredWithOk) {
  test_support::write_file("ScrError.txt", "earlier run\n");
  EXPECT_EQ(app.ShowMessageBox(std::string("first"), std::string("c"), platform::MB_YESNO), platform::IDOK);
  app.ShowErrorBox(std::string("second"));
  const std::string log = test_support::read_file("ScrError.txt");
  EXPECT_EQ(log.rfind("first ", 0), 0u);
  EXPECT_NE(log.find("\nsecond "), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenSaverTest, ThreeSmallMovesKeepItRunningAndTheFourthClosesIt) {
  EXPECT_FALSE(app.singleInstance);
  EXPECT_EQ(app.GetCursor(), 11);
  int inProgress = 0;
  EXPECT_FALSE(app.RegistryReadInteger("InProgress", inProgress));  // a saver does not mark a run
  for (int move = 1; move <= 3; ++move) {
    MoveMouseTo(move, move);
    EXPECT_FALSE(app.shutdownRequested) << move;
  }
  // One step handles the fourth move and posts the close, and the close takes effect in a later
  // step. That is why a second call is needed before the shutdown flag is checked.
  MoveMouseTo(4, 4);
  MoveMouseTo(4, 4);  // the close it posted
  EXPECT_TRUE(app.shutdownRequested);
}

}  // namespace
}  // namespace shell_test
