/*
 * Feeds simulated mouse input and frame updates to push buttons and modal or plain dialogs, then
 * checks the listener's log, widget state or a drawn picture. Input goes through the fixture's
 * manager, which routes it to the widget under the point, and time passes only when a test calls
 * UpdateFrame. Dialogs are either shown through the application, which places and tracks them, or
 * built alone when just their layout or result handling matters.
 */
#include <gtest/gtest.h>

#include "engine/ButtonListener.hpp"
#include "engine/ButtonWidget.hpp"
#include "engine/Dialog.hpp"
#include "engine/DialogButton.hpp"
#include "platform/window_messages.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;
using Lines = std::vector<std::string>;

// One text log for all callbacks lets a single comparison check kind, id, order and count, and
// also that nothing else was called.
class Listener : public ButtonListener {
 public:
  void ButtonPressed(int id, int clicks) override { log.push_back("pressed " + std::to_string(id) + " x" + std::to_string(clicks)); }
  void ButtonReleased(int id) override { log.push_back("released " + std::to_string(id)); }
  void ButtonHeld(int id) override { log.push_back("held " + std::to_string(id)); }
  Lines log;
};

class ButtonTest : public WidgetsTest {
 protected:
  // The button covers x 20 to 79 and y 20 to 43, so (30, 30) hits it and (5, 5) misses.
  ButtonTest() {
    button.Resize(20, 20, 60, 24);
    button.label = L"Go";
    manager().AddWidget(&button);
  }
  Listener listener;
  ButtonWidget button{7, &listener};
};

// The first update reports a hold with the pointer inside; the second comes after it left and adds
// nothing, and neither does the release.
TEST_F(ButtonTest, AReleaseOutsideIsNoActivationAndHoldingStopsOutside) {
  Press(30, 30);
  manager().UpdateFrame();
  MoveMouse(5, 5);
  manager().UpdateFrame();
  Release(5, 5);
  EXPECT_EQ(listener.log, (Lines{"pressed 7 x1", "held 7"}));
}

TEST_F(ButtonTest, RightAndMiddleClicksActivateToo) {
  for (int code : {ClickRight, ClickMiddle}) {
    listener.log.clear();
    Press(30, 30, code);
    Release(30, 30, code);
    EXPECT_EQ(listener.log, (Lines{"pressed 7 x1", "released 7"})) << code;
  }
}

TEST_F(ButtonTest, AReleaseWhileTheApplicationIsInactiveIsNoActivation) {
  Press(30, 30);
  // Focus is dropped between press and release, so the press is logged but the release must not
  // be.
  manager().appHasFocus = false;
  Release(30, 30);
  EXPECT_EQ(listener.log, (Lines{"pressed 7 x1"}));
}

TEST_F(ButtonTest, TheHoverImageFadesInAndOutByItsSpeeds) {
  auto over = display_test::MakeImage(60, 24, display_test::Argb(255, 255, 0, 0));
  button.overImage = over.get();
  button.overAlphaSpeed = 0.1;
  button.overAlphaFadeInSpeed = 0.2;
  // Only the updates move the alpha: up by 0.2 each while hovered, so the fifth reaches 1.0 and
  // the sixth proves the cap.
  MoveMouse(30, 30);
  std::vector<double> seen;
  for (int i = 0; i < 6; ++i) {
    manager().UpdateFrame();
    seen.push_back(button.overAlpha);
  }
  MoveMouse(5, 5);
  // Leaving the button changes nothing by itself; the fade out starts with the next update, which
  // gives 0.9.
  EXPECT_EQ(button.overAlpha, 1.0);
  manager().UpdateFrame();
  seen.push_back(button.overAlpha);
  // Nine updates of 0.1 bring 0.9 to zero and the tenth proves the floor. Repeated sums of 0.1 are
  // inexact in binary, hence the tolerance below.
  for (int i = 0; i < 10; ++i) manager().UpdateFrame();
  seen.push_back(button.overAlpha);
  const std::vector<double> expected{0.2, 0.4, 0.6, 0.8, 1.0, 1.0, 0.9, 0.0};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-9) << i;
}

TEST_F(ButtonTest, BevelledLooksRaisedSunkenAndInverted) {
  ButtonWidget pressed(8, &listener);
  pressed.Resize(20, 60, 60, 24);
  pressed.label = L"Hold";
  ButtonWidget inverted(9, &listener);
  inverted.Resize(90, 20, 60, 24);
  inverted.label = L"Inv";
  inverted.inverted = true;
  manager().AddWidget(&pressed);
  manager().AddWidget(&inverted);
  // No release follows, so the second button is still held down when the picture is taken.
  Press(30, 70);
  EXPECT_EQ(DrawAndCompare("button_bevels"), "");
  // Both widgets are locals, so the manager must let go of them before they are destroyed at the
  // end of the test.
  manager().RemoveWidget(&pressed);
  manager().RemoveWidget(&inverted);
}

class DialogTest : public WidgetsTest {
 protected:
  DialogTest() : WidgetsTest(320, 240) {}
};

TEST_F(DialogTest, WithoutImagesItDrawsAnOutlinedGreyBoxWithAShadowAndBevelledButtons) {
  Dialog* dialog = app.ShowDialog(3, true, L"Header", L"Some body text here", L"Footer", Dialog::ButtonsYesNo);
  EXPECT_EQ(dialog->width, 160);
  EXPECT_EQ(dialog->height, dialog->GetPreferredHeight(160));
  EXPECT_EQ(DrawAndCompare("dialog_plain"), "");
}

TEST_F(DialogTest, TheFooterModeHasOneButtonCarryingTheFooterAndNoFooterLine) {
  Dialog withFooter(nullptr, nullptr, 1, false, L"H", L"", L"Close", Dialog::ButtonsNone);
  Dialog footerButton(nullptr, nullptr, 2, false, L"H", L"", L"Close", Dialog::ButtonsFooter);
  ASSERT_NE(footerButton.yesButton, nullptr);
  EXPECT_EQ(footerButton.noButton, nullptr);
  EXPECT_EQ(footerButton.yesButton->label, L"Close");
  // Test font: height 11, padding 2, line spacing 12; buttons 24 high.
  EXPECT_EQ(withFooter.GetPreferredHeight(200), 48 + 9 + 8 + 12);
  EXPECT_EQ(footerButton.GetPreferredHeight(200), 48 + 9 + 8 + 8 + 24);
}

TEST_F(DialogTest, DraggingStopsEightPixelsBeyondTheEdge) {
  Dialog* dialog = app.ShowDialog(3, false, L"H", L"", L"", Dialog::ButtonsNone);
  const int startY = dialog->y;
  Press(dialog->x + 20, dialog->y + 20);
  MoveMouse(0, startY + 20);
  // Grabbed 20 pixels in, the dialog would follow the pointer to x -320; it stops at -8 instead,
  // and y stays because the pointer's height never changes.
  MoveMouse(-300, startY + 20);
  Release(-300, startY + 20);
  EXPECT_EQ(dialog->x, -8);
  EXPECT_EQ(dialog->y, startY);
}

TEST_F(DialogTest, WaitingEndsWithTheReleasedButtonAndClosesTheDialog) {
  Dialog* dialog = app.ShowDialog(5, true, L"Sure?", L"", L"", Dialog::ButtonsYesNo);
  const Rect yes = dialog->yesButton->GetRect();
  const auto at = platform::make_lparam(yes.x + 5, yes.y + 5);
  // The whole click is queued beforehand because WaitForResult does not return until there is a
  // result, so the test could not click afterwards.
  for (std::uint32_t message : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP})
    app.deferredMessages.push_back(DeferredMessage{nullptr, message, 0, at});
  EXPECT_EQ(dialog->WaitForResult(true), Dialog::YesButtonId);
  // From here the checks ask the application and the manager, not the dialog pointer, since the
  // dialog has been closed.
  EXPECT_EQ(app.FindDialog(5), nullptr);
  EXPECT_EQ(manager().baseModalWidget, nullptr);
}

TEST_F(DialogTest, OnlyItsOwnButtonsSetTheResult) {
  Dialog dialog(nullptr, nullptr, 5, false, L"", L"", L"", Dialog::ButtonsYesNo);
  dialog.dialogListener = nullptr;
  dialog.ButtonReleased(1001);
  EXPECT_EQ(dialog.result, 1001);
  dialog.ButtonReleased(77);  // not one of its buttons
  EXPECT_EQ(dialog.result, 1001);
}

}  // namespace
}  // namespace widget_test
