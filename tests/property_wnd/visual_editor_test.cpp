/*
 * Drives the on-screen layout editor with simulated mouse and keyboard messages and checks where
 * rectangles end up, what can be undone, and what listeners and the property window hear. Boxes
 * register with the current editor instance, so the fixture sets that instance and enables the
 * editor before a test body builds any. Being locals of the body, they are destroyed before the
 * fixture clears the instance and can still take themselves off the editor's list. The helpers
 * build gestures from single presses, moves and releases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KiteVisualHoldersEventListener.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "platform/window_messages.hpp"
#include "property_wnd/property_wnd_fixture.hpp"

namespace property_wnd_test {
namespace {

using corva::kite::KiteVisualHoldersManager;
using corva::kite::RectanglePropertyHolderBase;
using Point = corva::math::Point2<int>;
using Size = corva::math::Dimensions2<int>;

// A rectangle on the screen at its own position, registered with the editor
// while it lives, as the concrete holders are.
class Box : public RectanglePropertyHolderBase {
 public:
  // Construction order becomes list order, which decides the pick: of overlapping selectable boxes
  // the one built first is taken, until the wheel reorders them.
  Box(const std::string& name, Point at, Size size = {20, 20}, bool selectable = true)
      : RectanglePropertyHolderBase(name, true), at(at), size(size), selectable(selectable) {
    if (auto* editor = KiteVisualHoldersManager::instance()) editor->add_holder(this);
  }
  ~Box() override {
    if (auto* editor = KiteVisualHoldersManager::instance()) editor->remove_holder(this);
  }
  Point position() const override { return at; }
  Size dimensions() const override { return size; }
  void set_position(const Point& position) override { at = position; }
  void set_dimensions(const Size& dimensions) override { size = dimensions; }
  Point screen_position() const override { return at; }
  bool is_selectable() const override { return selectable; }

  Point at;
  Size size;
  bool selectable;
};

// Writes each event as one line, so a single comparison checks both content and order across
// several holders. The vector is not owned and must outlive every event sent here.
class Heard : public corva::kite::KiteVisualHoldersEventListener {
 public:
  explicit Heard(std::vector<std::string>* lines) : lines(lines) {}
  void key_down(RectanglePropertyHolderBase* holder, int key) override {
    lines->push_back("key " + std::to_string(key) + " " + holder->name());
  }
  // The character is written as its number, so a typed q gives "char 113".
  void key_char(RectanglePropertyHolderBase* holder, wchar_t c) override {
    lines->push_back("char " + std::to_string(c) + " " + holder->name());
  }
  void on_select(RectanglePropertyHolderBase* holder) override { lines->push_back("select " + holder->name()); }
  void on_deselect(RectanglePropertyHolderBase* holder) override { lines->push_back("deselect " + holder->name()); }
  std::vector<std::string>* lines;
};

class EditorTest : public LibraryTest {
 protected:
  EditorTest() {
    KiteVisualHoldersManager::set_instance(&editor);
    editor.enable();
  }
  // Runs before the member editor is destroyed, so the static instance is not left pointing at a
  // dead object.
  ~EditorTest() override { KiteVisualHoldersManager::set_instance(nullptr); }
  void TearDown() override {}

  // The wheel delta travels in the high word, 120 to a notch; a negative step keeps its sign
  // there. The position sent is 0, so the editor has to go by the last mouse move.
  void Wheel(int steps) { Send(platform::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(steps * 120) << 16, 0); }
  void Drag(Point from, Point to) {
    Press(from.x, from.y);
    MoveMouse(to.x, to.y);
    Release(to.x, to.y);
  }
  void WithKey(int held, int key) {
    PressKey(held);
    PressKey(key);
    ReleaseKey(key);
    ReleaseKey(held);
  }
  // With Ctrl held, the Z key arrives as the control character 0x1A, so undo is sent as a typed
  // character and not as a key press.
  void Undo() {
    PressKey(platform::VK_CONTROL);
    Type(L"\x1a");
    ReleaseKey(platform::VK_CONTROL);
  }
  // Redo is the same character with Shift held around it as well.
  void Redo() {
    PressKey(platform::VK_SHIFT);
    Undo();
    ReleaseKey(platform::VK_SHIFT);
  }
  // Selects the box's group alone, or adds it to the selection.
  void Pick(const Box& box, bool add = false) {
    // Ctrl has to be down before the click for it to add to the selection. The click lands one
    // pixel inside the corner, where no box earlier in the list may lie, or that one is picked
    // instead.
    if (add) PressKey(platform::VK_CONTROL);
    Press(box.at.x + 1, box.at.y + 1, Kite::ClickRight);
    Release(box.at.x + 1, box.at.y + 1, Kite::ClickRight);
    if (add) ReleaseKey(platform::VK_CONTROL);
  }

  KiteVisualHoldersManager editor;
};

TEST_F(EditorTest, TheFirstHolderIsPickedAndTheWheelBringsTheOthersForward) {
  Box first("first", {10, 10});
  Box second("second", {20, 20});
  Box hidden("hidden", {15, 15}, {20, 20}, false);
  // The point 25,25 lies in all three boxes, so only list order and selectability decide. The drag
  // to 27,26 then shifts the picked one by 2,1.
  MoveMouse(25, 25);
  Press(25, 25);
  MoveMouse(27, 26);
  Release(27, 26);
  EXPECT_EQ(first.at, (Point{12, 11}));  // picked before the later one
  EXPECT_EQ(second.at, (Point{20, 20}));

  Wheel(1);  // the last pickable holder at the point goes to the front
  EXPECT_EQ(editor.holders(), (std::vector<RectanglePropertyHolderBase*>{&second, &first, &hidden}));
  Wheel(-1);  // the first goes to the back
  EXPECT_EQ(editor.holders(), (std::vector<RectanglePropertyHolderBase*>{&first, &hidden, &second}));
  // Both first and hidden cover 27,26, and second is now last. The drag of 3,4 takes first from
  // 12,11 to 15,15.
  Drag({27, 26}, {30, 30});
  EXPECT_EQ(first.at, (Point{15, 15}));
  EXPECT_EQ(hidden.at, (Point{15, 15}));  // never picked
}

TEST_F(EditorTest, ADragIsOneUndoableMove) {
  Box box("box", {10, 10});
  Drag({15, 15}, {25, 20});
  EXPECT_EQ(box.at, (Point{20, 15}));
  Undo();
  EXPECT_EQ(box.at, (Point{10, 10}));
  Redo();
  EXPECT_EQ(box.at, (Point{20, 15}));
  Undo();
  Undo();  // nothing more to undo
  EXPECT_EQ(box.at, (Point{10, 10}));

  // A press and release without movement records nothing: the redo survives.
  Drag({15, 15}, {15, 15});
  Redo();
  EXPECT_EQ(box.at, (Point{20, 15}));
}

// Repeated presses without a release imitate a held key. The release of the arrow closes the
// record, so three steps right come back with one undo and the step down with another.
TEST_F(EditorTest, HeldShiftArrowsNudgeTheSelectionAsOneMove) {
  Box box("box", {10, 10});
  Box other("other", {50, 10});
  Pick(box);
  PressKey(platform::VK_SHIFT);
  for (int repeat = 0; repeat < 3; ++repeat) PressKey(platform::VK_RIGHT);
  ReleaseKey(platform::VK_RIGHT);
  PressKey(platform::VK_DOWN);  // Shift still held: a second move
  ReleaseKey(platform::VK_DOWN);
  ReleaseKey(platform::VK_SHIFT);
  EXPECT_EQ(box.at, (Point{13, 11}));
  EXPECT_EQ(other.at, (Point{50, 10}));
  Undo();
  EXPECT_EQ(box.at, (Point{13, 10}));
  Undo();
  EXPECT_EQ(box.at, (Point{10, 10}));
}

// With Shift held a drag moves the whole selection, wherever it starts; the
// release of Shift ends the move as one record.
TEST_F(EditorTest, AShiftDragMovesTheSelection) {
  Box a("a", {10, 10});
  Box b("b", {40, 10});
  Box unselected("unselected", {70, 10});
  Pick(a);
  Pick(b, true);
  PressKey(platform::VK_SHIFT);
  // No box lies at 100,100. The two mouse moves add up to 6,3, which each selected box gets, and
  // letting go of Shift before the button already closes the record.
  Press(100, 100);
  MoveMouse(104, 102);
  MoveMouse(106, 103);
  ReleaseKey(platform::VK_SHIFT);
  Release(106, 103);
  EXPECT_EQ(a.at, (Point{16, 13}));
  EXPECT_EQ(b.at, (Point{46, 13}));
  EXPECT_EQ(unselected.at, (Point{70, 10}));
  Undo();
  EXPECT_EQ(a.at, (Point{10, 10}));
  EXPECT_EQ(b.at, (Point{40, 10}));
}

// The box picked first is the reference. Ctrl+Up gives the others its top edge, y 30, whatever
// their heights.
TEST_F(EditorTest, AligningMovesAllButTheReferenceAndCannotBeUndone) {
  Box reference("reference", {10, 30}, {20, 20});
  Box low("low", {40, 60}, {10, 10});
  Box high("high", {70, 5}, {30, 30});
  Pick(reference);
  Pick(low, true);
  Pick(high, true);
  WithKey(platform::VK_CONTROL, platform::VK_UP);
  EXPECT_EQ(reference.at, (Point{10, 30}));
  EXPECT_EQ(low.at, (Point{40, 30}));
  EXPECT_EQ(high.at, (Point{70, 30}));
  // The reference ends at 10 + 20 = 30, so x becomes 30 minus each width: 20 for low, 0 for high.
  WithKey(platform::VK_CONTROL, platform::VK_RIGHT);  // right edges at 30
  EXPECT_EQ(low.at, (Point{20, 30}));
  EXPECT_EQ(high.at, (Point{0, 30}));
  Undo();
  EXPECT_EQ(low.at, (Point{20, 30}));
}

// Destroying a holder must remove it from records shared with others without losing their part,
// and must drop a record that has nobody left.
TEST_F(EditorTest, AForgottenHolderLeavesItsRecordsAndTheRestStaysUndoable) {
  Box kept("kept", {10, 10});
  auto gone = std::make_unique<Box>("gone", Point{40, 10});
  auto alone = std::make_unique<Box>("alone", Point{70, 10});
  Drag({75, 15}, {80, 15});  // a record of "alone" only
  Pick(kept);
  Pick(*gone, true);
  WithKey(platform::VK_SHIFT, platform::VK_LEFT);  // one record of both
  gone.reset();
  alone.reset();
  // The shared record still holds kept, which goes back from x 9 to 10.
  Undo();
  EXPECT_EQ(kept.at, (Point{10, 10}));
  Undo();  // the record of "alone" was dropped with it
  EXPECT_EQ(kept.at, (Point{10, 10}));
}

TEST_F(EditorTest, RightClicksSelectInTheWindowAndTellTheListeners) {
  Box a("a", {10, 10});
  Box b("b", {40, 10});
  std::vector<std::string> lines;
  editor.add_listener(&a, std::make_shared<Heard>(&lines));
  editor.add_listener(&b, std::make_shared<Heard>(&lines));
  // Empties the journal, so that only lines caused by the clicks below are compared.
  TakeJournal();
  Pick(a);
  Pick(b, true);
  PressKey('Q');
  Type(L"q");
  Press(100, 100, Kite::ClickRight);  // on nothing
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"select 1", "edit 1 at 11,11", "add 1", "clear"}));
  // Ctrl itself reaches a, the only box selected at that moment, as key 17. Adding b then
  // deselects a and selects the whole new selection again, hence the second "select a".
  EXPECT_EQ(lines, (std::vector<std::string>{"select a", "key 17 a", "deselect a", "select a", "select b", "key 81 a", "key 81 b",
                                             "char 113 a", "char 113 b", "deselect a", "deselect b"}));
}

// The fixture has already enabled the editor, so it is switched off first to give the application
// a cursor state worth restoring. Enabling must replace that state and disabling bring it back.
TEST_F(EditorTest, DisablingForgetsTheHistoryAndRestoresTheCursor) {
  editor.disable();
  app.SetCursor(5);
  app.EnableCustomCursors(true);
  editor.enable();
  EXPECT_EQ(app.GetCursor(), 0);
  EXPECT_FALSE(app.customCursorsEnabled);
  EXPECT_EQ(manager().focusWidget != nullptr, true);
  Box box("box", {10, 10});
  Drag({15, 15}, {25, 15});
  editor.disable();
  EXPECT_FALSE(editor.is_enabled());
  EXPECT_EQ(app.GetCursor(), 5);
  EXPECT_TRUE(app.customCursorsEnabled);
  editor.enable();
  // The box stays at x 20, because the drag's record went when the editor was disabled.
  Undo();
  EXPECT_EQ(box.at, (Point{20, 10}));
}

// Selected holders get a blue frame, the one under the mouse a red one. The
// editor lies over the interface and is drawn anew each frame with what is
// below it, so a frame that is no longer wanted disappears.
TEST_F(EditorTest, TheEditorFramesTheSelectionAndTheHoveredHolder) {
  widget_test::Probe ground("ground", &journal, 0, 0, 160, 120);
  ground.SetColor(0, Kite::Color(0, 0, 0));
  manager().AddWidget(&ground);
  Box selected("selected", {10, 10}, {30, 20});
  Box hovered("hovered", {60, 40}, {40, 30});
  Pick(selected);
  MoveMouse(70, 50);
  EXPECT_EQ(DrawAndCompare("visual_editor"), "");

  // The mouse leaves the hovered box, so its corner must show the black ground again, while the
  // selected box keeps its blue corner.
  MoveMouse(150, 110);
  manager().UpdateFrame();
  manager().DrawScreen();
  EXPECT_EQ(display_test::PixelAt(*screen, 60, 40), display_test::Argb(255, 0, 0, 0));
  EXPECT_EQ(display_test::PixelAt(*screen, 10, 10), display_test::Argb(255, 0, 0, 255));
  // The probe is a local of this test, so the manager must let go of it before it is destroyed.
  manager().RemoveWidget(&ground);
}

}  // namespace
}  // namespace property_wnd_test
