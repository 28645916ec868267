/*
 * Feeds window messages and direct calls to a widget manager and compares the exact order of
 * events that its widgets write into one journal. Input passes from the fixture's helpers through
 * the application's message queue to the manager, which picks the widget that gets it. The journal
 * grows over a whole test, so a test that checks a later step clears it first. A widget local to a
 * test body must be out of the tree when the body ends, because the fixture's teardown runs after
 * that widget is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/window_messages.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;
using Lines = std::vector<std::string>;

class WidgetManagerTest : public WidgetsTest {
 protected:
  // The clear drops whatever adding the widgets wrote, so each test starts with an empty journal.
  WidgetManagerTest() {
    manager().AddWidget(&a);
    manager().AddWidget(&b);
    journal.clear();
  }
  // a spans x 10 to 49 and b x 60 to 99, both y 10 to 49, with a gap between them. Screen 20,20 is
  // therefore 10,10 in a, and screen 70,20 is 10,10 in b.
  Probe a{"a", &journal, 10, 10, 40, 40};
  Probe b{"b", &journal, 60, 10, 40, 40};
};

// Screen 70,20 less a's corner is 60,10, outside a's 40 pixels: a drag keeps a's coordinates. b
// gets its enter after a's up.
TEST_F(WidgetManagerTest, APressedWidgetKeepsTheMouseUntilTheRelease) {
  MoveMouse(20, 20);
  Press(20, 20);
  MoveMouse(70, 20);  // onto b while a is held
  Release(70, 20);
  // Every mouse message moves the mouse first: the release drags once more.
  EXPECT_EQ(journal, (Lines{"a enter", "a move 10,10", "a down 10,10 b0 x1", "a drag 60,10", "a leave", "a drag 60,10",
                            "a up 60,10 b0 x1", "b enter", "b move 10,10"}));
}

// The event goes to a, but 10,15 is 70,25 less b's corner 60,10. Measured from a it would be
// 60,15.
TEST_F(WidgetManagerTest, ASecondButtonGoesToTheHeldWidgetWithCoordinatesOfTheWidgetUnderThePointer) {
  Press(20, 20);
  MoveMouse(70, 25);
  journal.clear();
  Press(70, 25, ClickRight);
  EXPECT_EQ(journal.back(), "a down 10,15 b1 x1");
}

// inner's corner is at 15,15 on the screen, so 17,17 becomes 2,2 and 18,19 becomes 3,4. The up
// subtracts just inner's own 5,5 from 18,19, which gives 13,14.
TEST_F(WidgetManagerTest, NestedWidgetsGetAbsoluteDownAndDragButParentRelativeUp) {
  Probe inner("inner", &journal, 5, 5, 20, 20);
  a.AddWidget(&inner);
  Press(17, 17);
  MoveMouse(18, 19);
  Release(18, 19);
  EXPECT_EQ(journal, (Lines{"inner enter", "inner move 2,2", "inner down 2,2 b0 x1", "inner drag 3,4",
                            "inner drag 3,4", "inner up 13,14 b0 x1"}));
  // inner is destroyed before a, so a must not keep it as a child.
  a.RemoveWidget(&inner);
}

TEST_F(WidgetManagerTest, ClickCodesBecomeButtonsAndClickCounts) {
  struct Case {
    int code;
    const char* down;
  };
  for (const Case& c : {Case{ClickLeftDouble, "a down 10,10 b0 x2"}, Case{ClickRight, "a down 10,10 b1 x1"},
                        Case{ClickRightDouble, "a down 10,10 b1 x2"}, Case{ClickMiddle, "a down 10,10 b2 x1"}}) {
    journal.clear();
    Press(20, 20, c.code);
    EXPECT_EQ(journal.back(), c.down);
    // Lets go of the button without a release message, so the next case starts with none held. The
    // clear at the top of the loop drops whatever this writes.
    manager().ReleaseHeldButtons();
  }
}

TEST_F(WidgetManagerTest, KeysGoToTheFocusAndCtrlTabToTheDefaultTabWidget) {
  manager().SetFocus(&a);
  PressKey('Q');
  Type(L"q");
  ReleaseKey('Q');
  PressKey(platform::VK_CONTROL);
  // Control is still down and no default tab widget is set, so neither this tab nor the key
  // release after it leaves a line in the journal.
  Type(L"\t");
  ReleaseKey('\t');
  // With a target set, the same character reaches b as 9, while the focus stays on a.
  manager().defaultTabWidget = &b;
  Type(L"\t");
  EXPECT_EQ(journal, (Lines{"a focus", "a keydown 81", "a char 113", "a keyup 81", "a keydown 17", "b char 9"}));
}

TEST_F(WidgetManagerTest, TabMovesTheFocusAndShiftTabWithoutAPreviousDoesNothing) {
  a.tabNext = &b;
  manager().SetFocus(&a);
  PressKey('\t');
  EXPECT_EQ(manager().focusWidget, &b);
  // Shift stays down during the next Tab. b was given no previous widget, so the focus has nowhere
  // to go.
  PressKey(platform::VK_SHIFT);
  PressKey('\t');
  EXPECT_EQ(manager().focusWidget, &b);
}

// Shift (16) is released before A (65) although A was pressed first. Both releases precede the
// blur, so they still reach a. Getting the window back focuses a again without a new SetFocus.
TEST_F(WidgetManagerTest, LosingTheWindowReleasesHeldKeysInOrderAndThenTheFocus) {
  manager().SetFocus(&a);
  PressKey('A');
  PressKey(platform::VK_SHIFT);
  journal.clear();
  manager().AppLostFocus();
  manager().AppGotFocus();
  EXPECT_EQ(journal, (Lines{"a keyup 16", "a keyup 65", "a blur", "a focus"}));
  EXPECT_FALSE(manager().IsKeyDown('A'));
}

TEST_F(WidgetManagerTest, AModalLayerShutsOutWhatLiesBelowAndRemovingItRestoresTheFocus) {
  manager().SetFocus(&a);
  Probe dialog("dialog", &journal, 0, 0, 160, 120);
  manager().AddWidget(&dialog);
  manager().BringToFront(&b);  // above the dialog: still works
  // From bottom to top the order is now a, dialog, b, so the layer cuts off a alone.
  manager().AddBaseModal(&dialog);
  EXPECT_EQ(manager().focusWidget, nullptr);  // a lies below and loses the focus
  journal.clear();
  Click(20, 20);  // on a, below the dialog
  Click(70, 20);  // on b, above it
  // Updates are not shut out by the layer: a gets its own as well, and the order runs from bottom
  // to top.
  manager().UpdateFrame();
  EXPECT_EQ(journal, (Lines{"dialog enter", "dialog move 20,20", "dialog down 20,20 b0 x1", "dialog drag 20,20",
                            "dialog up 20,20 b0 x1", "dialog leave", "b enter", "b move 10,10", "b down 10,10 b0 x1",
                            "b drag 10,10", "b up 10,10 b0 x1", "a update", "dialog update", "b update"}));

  manager().RemoveBaseModal(&a);  // not the newest layer: nothing happens
  EXPECT_EQ(manager().baseModalWidget, &dialog);
  journal.clear();
  manager().RemoveBaseModal(&dialog);
  EXPECT_EQ(manager().baseModalWidget, nullptr);
  EXPECT_EQ(journal, (Lines{"a focus"}));
  manager().RemoveWidget(&dialog);
}

// Left and middle are both held, and each gets its own up. Screen 20,25 less a's corner gives the
// 10,15 they report.
TEST_F(WidgetManagerTest, DisablingThePressedWidgetReleasesItsButtonsAtTheLastPosition) {
  Press(20, 25);
  Press(20, 25, ClickMiddle);
  journal.clear();
  a.SetDisabled(true);
  EXPECT_EQ(journal, (Lines{"a leave", "a up 10,15 b0 x1", "a up 10,15 b2 x1"}));
  // A disabled widget on top hides the one below it from the mouse.
  b.Resize(10, 10, 40, 40);
  int x = 0;
  int y = 0;
  a.Resize(10, 10, 40, 40);
  manager().BringToFront(&a);
  EXPECT_EQ(manager().GetWidgetAt(20, 20, &x, &y), nullptr);
}

TEST_F(WidgetManagerTest, APressOutsideThePopupClosesItFirst) {
  // The popup starts at 100,80, so the click at 20,20 lies outside it. Closing also takes it out
  // of the manager, which this local widget needs before it is destroyed.
  Probe popup("popup", &journal, 100, 80, 30, 30);
  manager().SetPopupCommandWidget(&popup);
  Click(20, 20);
  EXPECT_EQ(manager().popupWidget, nullptr);
  EXPECT_FALSE(manager().HasWidget(&popup));
}

TEST_F(WidgetManagerTest, TheWheelGoesToTheFocusAsNotches) {
  manager().SetFocus(&b);
  // The high word of the parameter holds the signed delta. Going through 16 unsigned bits turns
  // -240 into 65296, so no sign bits spread above that word. At 120 per notch it arrives as -2.
  Send(platform::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(static_cast<std::uint16_t>(-240)) << 16, 0);
  EXPECT_EQ(journal.back(), "b wheel -2");
}

TEST_F(WidgetManagerTest, MousePositionsAreMappedIntoTheCentredPicture) {
  // Both rectangles have the same size, so the mapping is a plain shift from 0,0 to 112,84. The
  // size checked below is the picture with equal borders: 800 + 2 * 112 = 1024 and 600 + 2 * 84 =
  // 768.
  manager().SetMouseRects(Rect(112, 84, 800, 600), Rect(0, 0, 800, 600));
  int x = 0;
  int y = 0;
  manager().RemapMouse(x, y);
  EXPECT_EQ(x, 112);
  EXPECT_EQ(y, 84);
  EXPECT_EQ(manager().width, 1024);
  EXPECT_EQ(manager().height, 768);

  // A source without width or height leaves the whole point unchanged.
  for (const Rect& empty : {Rect(0, 0, 0, 600), Rect(0, 0, 800, 0), Rect(5, 5, 0, 0)}) {
    manager().SetMouseRects(Rect(112, 84, 800, 600), empty);
    x = 30;
    y = 40;
    manager().RemapMouse(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
  }
}

TEST_F(WidgetManagerTest, OnlyDirtyTopLevelWidgetsAreDrawn) {
  a.SetColor(0, Color(0, 0, 255));
  EXPECT_TRUE(manager().DrawScreen());
  // The first draw left nothing dirty, so this one reports that it drew nothing.
  EXPECT_FALSE(manager().DrawScreen());
  b.SetColor(0, Color(0, 255, 0));
  EXPECT_TRUE(manager().DrawScreen());
  // Nothing is dirty by now, so the comparison sees what the earlier draws left on the screen
  // image.
  EXPECT_EQ(DrawAndCompare("manager_two_probes"), "");
}

}  // namespace
}  // namespace widget_test
