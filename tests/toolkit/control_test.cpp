// Controls: the tree over the engine widgets, geometry hooks, state, hit
// shapes, drawing into any context and the engine's mouse calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/Widget.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Journal = std::vector<std::string>;
using Point = Control::Point;
using Dimensions = Control::Dimensions;

// Runs controls over real engine widgets and checks what reaches their overridable hooks. A test
// subclass writes each hook call as a short string into the fixture's journal, so a single
// comparison proves which hooks ran, in what order and which stayed silent. Parent and child may
// share that journal, and set-up calls write to it too, which is why tests clear it before the
// part they measure. Other tests read positions, pixels and hit results directly, and the last two
// need no screen system at all.
class Hooked : public Control {
 public:
  explicit Hooked(Journal& journal) : journal_(journal) {}
  // Runs before the position changes and gets the target by reference. Writing the current
  // position back turns the move into no change, so on_moved does not follow.
  void on_moving(Point& p) override {
    note("moving");
    if (veto) p = position();
  }
  void on_moved() override { note("moved"); }
  void on_resizing(Dimensions&) override { note("resizing"); }
  void on_resized() override { note("resized"); }
  void on_update(float dt) override { note("update " + std::to_string(dt)); }
  // Fills exactly its own area with opaque red from its local origin, so a pixel test can tell
  // where the control was placed in the target and where it ends.
  void on_draw(Kite::Graphics& g) override {
    note("draw");
    g.SetColor(Kite::Color(255, 0, 0, 255));
    g.FillRect(0, 0, dimensions().width, dimensions().height);
  }
  void on_child_added() override { note("child_added"); }
  void on_attached() override { note("attached"); }
  void on_detached() override { note("detached"); }
  void on_visibility_changed() override { note("visibility"); }
  void on_enabled_changed() override { note("enabled"); }
  void on_mouse_down(int x, int y) override { note("down " + std::to_string(x) + "," + std::to_string(y)); }
  void on_mouse_up(int, int) override { note("up"); }
  void on_double_click(int, int) override { note("double"); }
  void on_right_mouse_down(int, int) override { note("right_down"); }
  void on_right_mouse_up(int, int) override { note("right_up"); }
  void on_right_double_click(int, int) override { note("right_double"); }
  void on_mouse_enter() override { note("enter"); }
  void on_mouse_leave() override { note("leave"); }

  bool veto = false;

 private:
  void note(const std::string& what) { journal_.push_back(what); }
  // Held by reference, so the journal must outlive the control. The tests pass the fixture's
  // member, which outlives their local variables.
  Journal& journal_;
};

using Controls = ToolkitTest;

TEST_F(Controls, GeometryCallsItsHooksOnlyForRealChanges) {
  Hooked c(journal);
  // A new control already stands at (0, 0), so this call leaves no entry in the journal.
  c.set_position({0, 0});
  c.set_position({3, 4});
  c.veto = true;
  // Adds a lone "moving" to the journal: the hook is asked, puts (3, 4) back and nothing moves.
  c.set_position({9, 9});
  EXPECT_EQ(c.position(), Point(3, 4));
  c.set_dimensions({0, 10});
  // Negative sizes are clamped to 0 before the comparison. {-5, 10} becomes the present {0, 10}
  // and calls no hook, while {-5, -1} becomes {0, 0}, a real change in height.
  c.set_dimensions({-5, 10});
  c.set_dimensions({-5, -1});
  EXPECT_EQ(c.dimensions(), Dimensions(0, 0));
  EXPECT_EQ(journal, (Journal{"moving", "moved", "moving", "resizing", "resized", "resizing", "resized"}));
}

TEST_F(Controls, TreeHooksAndAbsolutePositions) {
  Hooked parent(journal);
  Hooked child(journal);
  parent.set_position({10, 20});
  child.set_position({1, 2});
  // Drops the entries of the two set_position calls above, leaving only the tree hooks to compare.
  journal.clear();
  parent.add_child(child);
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_EQ(child.absolute_position(), Point(11, 22));
  child.remove_from_parent();
  // The second removal finds no parent and must stay silent, so the journal holds "detached" once.
  // The parent hears of the new child before the child hears that it is attached.
  child.remove_from_parent();
  EXPECT_EQ(journal, (Journal{"child_added", "attached", "detached"}));
  EXPECT_EQ(child.parent(), nullptr);
}

TEST_F(Controls, DestroyingAParentReleasesItsChildren) {
  // Declared outside the block so that it outlives its parent. Both links must be cleared, the
  // control's and the engine widget's, or the child would point to a destroyed parent.
  Control child;
  {
    Control parent;
    parent.add_child(child);
  }
  EXPECT_EQ(child.parent(), nullptr);
  EXPECT_EQ(child.widget().parent, nullptr);
}

TEST_F(Controls, AControlDestroyedInTheWidgetManagerLeavesIt) {
  auto root = std::make_unique<Control>();
  // Taken while the control lives, because its widget goes with it. After the reset the test uses
  // the pointer only as an address to ask the manager about.
  Kite::Widget* widget = &root->widget();
  manager().AddWidget(widget);
  root.reset();
  EXPECT_FALSE(manager().HasWidget(widget));
}

TEST_F(Controls, CenterInParentAndAlignFromTheSkin) {
  Control parent;
  parent.set_dimensions({101, 51});
  Control child;
  child.set_dimensions({20, 10});
  // Without a parent there is nothing to centre in, so the position stays as it was.
  child.center_in_parent();
  EXPECT_EQ(child.position(), Point(0, 0));
  parent.add_child(child);
  child.center_in_parent();
  // Halves are rounded down: (101 - 20) / 2 = 40.5 gives 40, and (51 - 10) / 2 = 20.5 gives 20.
  EXPECT_EQ(child.position(), Point(40, 20));

  Control label;
  label.set_dimensions({101, 10});
  // The skin's x is the anchor that "align" refers to. For a width of 101, "center" gives 200 - 50
  // = 150, "right" gives 200 - 101 = 99 and "left" keeps 200.
  for (const auto& [align, x] : {std::pair<const char*, int>{"center", 150}, {"right", 99}, {"left", 200}}) {
    host.language.set("label", "position", "200 30");
    host.language.set("label", "align", align);
    // Moves the label away from the previous round's result, so that each expected position can
    // only come from this align call.
    label.set_position({0, 0});
    label.align("label");
    EXPECT_EQ(label.position(), Point(x, 30)) << align;
  }
  // Without "align" nothing moves.
  host.language.values.erase("label/@align");
  label.set_position({1, 1});
  label.align("label");
  EXPECT_EQ(label.position(), Point(1, 1));
}

TEST_F(Controls, DisabledControlIsDrawnButNotUpdated) {
  Hooked c(journal);
  c.set_dimensions({10, 10});
  c.set_position({50, 50});  // away from the engine's idle mouse at (0, 0)
  manager().AddWidget(&c.widget());
  c.disable();
  // Disabling twice reports one change, hence the single "enabled" in the journal. The frame
  // update that follows adds no "update", but drawing still adds "draw".
  c.disable();
  manager().UpdateFrame();
  DrawScreen();
  EXPECT_EQ(journal, (Journal{"resizing", "resized", "moving", "moved", "enabled", "draw"}));
  journal.clear();
  c.set_enabled(true);
  manager().UpdateFrame();
  // A frame of the test's manager lasts 0.01 s, and std::to_string prints six decimals.
  EXPECT_EQ(journal, (Journal{"enabled", "update 0.010000"}));
}

TEST_F(Controls, DrawIntoPlacesTheTreeAndSkipsAHiddenControl) {
  Hooked c(journal);
  c.set_dimensions({4, 3});
  c.set_position({50, 50});
  manager().AddWidget(&c.widget());
  auto canvas = display_test::MakeImage(8, 6, Argb(0, 0, 0, 0));
  Kite::Graphics g(canvas.get());
  c.hide();
  // The origin given here replaces the control's own position (50, 50), which lies far outside the
  // 8 × 6 canvas. While the control is hidden, no pixel changes.
  c.draw_into(g, 2, 1);
  EXPECT_EQ(display_test::PixelAt(*canvas, 3, 2), Argb(0, 0, 0, 0));
  c.set_visible(true);
  c.widget().flagsModifier = {0, 63};  // an inactive screen's root is drawn all the same
  c.draw_into(g, 2, 1);
  EXPECT_EQ(display_test::PixelAt(*canvas, 1, 1), Argb(0, 0, 0, 0));
  EXPECT_EQ(display_test::PixelAt(*canvas, 2, 1), Argb(255, 255, 0, 0));
  // Drawn at (2, 1) with size 4 × 3, the control covers x 2 to 5 and y 1 to 3. So (5, 3) is its
  // last pixel and (6, 4) already lies outside.
  EXPECT_EQ(display_test::PixelAt(*canvas, 5, 3), Argb(255, 255, 0, 0));
  EXPECT_EQ(display_test::PixelAt(*canvas, 6, 4), Argb(0, 0, 0, 0));
  // Drawing must leave the flags modifier as it found it, or an inactive screen would come back
  // active after its picture was taken.
  EXPECT_EQ(c.widget().flagsModifier.remove, 63);
}

TEST_F(Controls, HitTestByRectangleParentAndImageMask) {
  Control parent;
  parent.set_position({10, 10});
  parent.set_dimensions({20, 20});
  Control child;
  child.set_position({15, 15});
  child.set_dimensions({10, 10});
  parent.add_child(child);
  // The child's absolute corner is 10 + 15 = 25 on both axes. Its own area runs to 34, but the
  // parent ends before 30, so 29 is the last coordinate that hits.
  EXPECT_TRUE(child.hit_test({25, 25}));
  EXPECT_FALSE(child.hit_test({24, 24}));  // left and top edges are inside, the others not
  EXPECT_TRUE(child.hit_test({29, 29}));
  EXPECT_FALSE(child.hit_test({30, 29}));  // sticks out of the parent

  // A 2 × 2 mask: alpha 0 with colour misses, alpha 1 hits, outside the mask misses.
  auto mask = display_test::MakeImage(2, 2, {Argb(0, 255, 255, 255), Argb(1, 0, 0, 0), Argb(255, 0, 0, 0), 0});
  // The mask is laid from the child's top left corner: (26, 25) reads mask pixel (1, 0), and (27,
  // 25) would read column 2, which a mask 2 wide does not have.
  child.set_hit_image(mask.get());
  EXPECT_FALSE(child.hit_test({25, 25}));
  EXPECT_TRUE(child.hit_test({26, 25}));
  EXPECT_TRUE(child.hit_test({25, 26}));
  EXPECT_FALSE(child.hit_test({26, 26}));
  EXPECT_FALSE(child.hit_test({27, 25}));
  // Null brings back the rectangle test, so (27, 25) hits again.
  child.set_hit_image(nullptr);
  EXPECT_TRUE(child.hit_test({27, 25}));
}

TEST_F(Controls, EngineMouseCallsReachTheHooksButNeverTheMiddleButton) {
  Hooked c(journal);
  c.set_dimensions({10, 10});
  journal.clear();
  Kite::Widget& w = c.widget();
  // The last two arguments are the button (0 left, 1 right, 2 middle) and the click count. A count
  // of 2 calls the double-click hook in place of the press hook, not after it.
  w.MouseDown(1, 2, 0, 1);
  w.MouseDown(1, 2, 0, 2);
  w.MouseDown(1, 2, 1, 1);
  w.MouseDown(1, 2, 1, 2);
  w.MouseDown(1, 2, 2, 1);
  w.MouseUp(1, 2, 0, 1);
  w.MouseUp(1, 2, 1, 1);
  w.MouseUp(1, 2, 2, 1);
  w.MouseDown(1, 2, Kite::ClickMiddle);
  w.MouseEnter();
  w.MouseLeave();
  EXPECT_EQ(journal, (Journal{"down 1,2", "double", "right_down", "right_double", "up", "right_up", "enter",
                              "leave"}));
}

TEST_F(Controls, InstalledFunctionsReplaceCatchingAndProcessing) {
  Control c;
  Input input;
  SelectPressEvent event(input);
  EXPECT_FALSE(c.catch_event(event).get());
  c.set_catch_function([](events::Event&, Control&) { return EventCatch(true); });
  c.set_process_function([](events::Event&, Control&) { return EventProcessed(true); });
  EXPECT_TRUE(c.catch_event(event).get());
  EXPECT_TRUE(c.process_event(event).get());
  // Null puts the default back, which catches nothing, as before the first function was installed.
  c.set_catch_function(nullptr);
  EXPECT_FALSE(c.catch_event(event).get());
  // Calling process_event directly returns the answer but does not record the control as the
  // event's processor.
  EXPECT_EQ(event.processed_by(), nullptr);
}

TEST(VitalityRef, YieldsTheControlOnlyWhileItLives) {
  auto control = std::make_unique<Control>();
  corva::VitalityRef<Control> first(*control);
  corva::VitalityRef<Control> copy = first;
  EXPECT_EQ(copy.get(), control.get());
  control.reset();
  EXPECT_EQ(first.get(), nullptr);
  // Copying a reference whose control is gone must work too, and gives another empty one.
  corva::VitalityRef<Control> copy_of_dead = copy;
  EXPECT_EQ(copy_of_dead.get(), nullptr);
}

TEST(InputState, KeysAreDownOnlyBetweenPressAndRelease) {
  Input input;
  EXPECT_FALSE(input.is_key_down(65));
  input.set_key(65, true);
  EXPECT_TRUE(input.is_key_down(65));
  input.set_key(65, false);
  EXPECT_FALSE(input.is_key_down(65));
  // A code beyond the key table is ignored when set and reads as up. A negative code reads as up
  // as well.
  input.set_key(300, true);
  EXPECT_FALSE(input.is_key_down(300));
  EXPECT_FALSE(input.is_key_down(-1));
}

}  // namespace
