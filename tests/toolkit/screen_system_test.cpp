// The screen system over the engine: window messages become events that
// reach the controls of the attached screens, modal screens are counted,
// and tooltips follow the cursor.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "corva/kite/screens/events.hpp"
#include "platform/window_messages.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using Journal = std::vector<std::string>;

// Fixture with one screen, A, attached at 160 by 120. Controls and screens write to the same
// journal, so a test reads the order of delivery across them from one list.
class Dispatch : public ToolkitTest {
 protected:
  Dispatch() {
    a.control().set_dimensions({160, 120});
    // push_screen only queues the change and calculate carries it out, so A receives events only
    // after both. The journal is cleared last, or the entries from attaching A would turn up in a
    // test's first Take.
    system->push_screen(a);
    system->calculate();
    journal.clear();
  }

  Journal Take() { return std::exchange(journal, {}); }

  // Where the tooltip shows once the pointer rests at the point; none where it does not.
  std::optional<corva::math::Point2<int>> ShownAt(Tooltip& tip, int x, int y) {
    constexpr std::uint32_t hover = 0x02A1;
    // A tooltip left from an earlier hover would pass the check below, so it is removed first.
    manager().RemovePopupCommandWidget();
    Send(hover, 0, platform::make_lparam(x, y));
    if (manager().popupWidget != &tip.widget()) return std::nullopt;
    return tip.position();
  }

  JournalScreen a{*system, "A", journal};
};

// Delivery goes on after an event is consumed: the later controls still get it, marked, which the
// probe writes as "(processed)". The screen's own select hook runs only for an event that no
// control consumed, so "A select" is missing from the second journal.
TEST_F(Dispatch, EveryCatcherGetsTheEventChildrenAndTopmostFirst) {
  ProbeControl lower("lower", journal, 0, 0, 50, 50);
  ProbeControl child("child", journal, 0, 0, 10, 10);
  ProbeControl upper("upper", journal, 0, 0, 50, 50);
  a.control().add_child(lower);
  lower.add_child(child);
  a.control().add_child(upper);

  Press(5, 5);
  EXPECT_EQ(Take(), (Journal{"upper select_press", "child select_press", "lower select_press", "A select"}));

  child.consumes = true;
  Press(5, 5);
  EXPECT_EQ(Take(), (Journal{"upper select_press", "child select_press", "lower select_press (processed)"}));
}

TEST_F(Dispatch, HiddenOrDisabledControlsAndTheirChildrenCatchNothing) {
  ProbeControl parent("parent", journal, 0, 0, 50, 50);
  ProbeControl child("child", journal, 0, 0, 10, 10);
  a.control().add_child(parent);
  parent.add_child(child);
  parent.hide();
  Press(5, 5);
  // Shown again before it is disabled, so the second press tests disabling alone.
  parent.set_visible(true);
  parent.disable();
  Press(5, 5);
  EXPECT_EQ(Take(), (Journal{"A select", "A select"}));
}

TEST_F(Dispatch, MessagesBecomeTheirEvents) {
  ProbeControl probe("p", journal, 0, 0, 160, 120);
  a.control().add_child(probe);
  probe.consumes = true;  // keeps the screen's own hooks out of the journal
  using namespace platform;
  // Each row must give exactly the listed events, an empty list meaning none. A left or right
  // double click gives its press and then the open event; a middle one gives nothing. The wheel
  // amount is the signed high word of wparam, so 0xFF88 reads as -120. A character keeps only its
  // low byte: 0x1F0 becomes 0xF0, which is 240.
  const struct {
    std::uint32_t message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
    Journal events;
  } cases[] = {
      {WM_LBUTTONDOWN, 0, 0, {"p select_press"}},
      {WM_LBUTTONUP, 0, 0, {"p select_release"}},
      {WM_LBUTTONDBLCLK, 0, 0, {"p select_press", "p open"}},
      {WM_RBUTTONDOWN, 0, 0, {"p context_press"}},
      {WM_RBUTTONUP, 0, 0, {"p context_release"}},
      {WM_RBUTTONDBLCLK, 0, 0, {"p context_press", "p context_open"}},
      {WM_MBUTTONDOWN, 0, 0, {"p middle_press"}},
      {WM_MBUTTONUP, 0, 0, {"p middle_release"}},
      {WM_MBUTTONDBLCLK, 0, 0, {}},
      {WM_MOUSEWHEEL, static_cast<std::uintptr_t>(0xFF880000u), 0, {"p wheel -120"}},
      {WM_MOUSEWHEEL, static_cast<std::uintptr_t>(120u << 16), 0, {"p wheel 120"}},
      {WM_KEYDOWN, 65, 0, {"p key_press 65"}},
      {WM_SYSKEYDOWN, 18, 0, {"p key_press 18"}},
      {WM_KEYUP, 65, 0, {"p key_release 65"}},
      {WM_CHAR, 0x1F0, 0, {"p char 240"}},
      {WM_SYSCHAR, 'x', 0, {"p char 120"}},
      {0x00A0, 0, make_lparam(3, 4), {}},  // a move outside the client area
      {0x8001, 0, 0, {}},                  // the application's own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Send(c.message, c.wparam, c.lparam);
    EXPECT_EQ(Take(), c.events);
  }
}

TEST_F(Dispatch, MouseMovesCarryTheirMovementAndRepeatBitsTheirFlag) {
  ProbeControl probe("p", journal, 0, 0, 160, 120);
  a.control().add_child(probe);
  std::vector<std::pair<int, int>> movements;
  std::vector<bool> repeats;
  probe.set_process_function([&](events::Event& event, Control&) -> EventProcessed {
    if (auto* move = dynamic_cast<PositionEvent*>(&event)) movements.push_back({move->movement().x, move->movement().y});
    if (auto* key = dynamic_cast<KeyPressEvent*>(&event)) repeats.push_back(key->is_repeat());
    return true;
  });
  // A movement is the new point less the last one, starting from (0, 0): (7, 25) after (10, 20)
  // gives (-3, 5), and (-3, -1) after (7, 25) gives (-10, -26).
  MoveMouse(10, 20);
  MoveMouse(7, 25);
  Send(platform::WM_MOUSEMOVE, 0, platform::make_lparam(-3, -1));  // sign-extended coordinates
  Send(platform::WM_KEYDOWN, 65, 0);
  // Bit 30 of a key-down message's lparam says that the key was already down, which makes this
  // press a repeat.
  Send(platform::WM_KEYDOWN, 65, 1 << 30);
  EXPECT_EQ(movements, (std::vector<std::pair<int, int>>{{10, 20}, {-3, 5}, {-10, -26}}));
  EXPECT_EQ(repeats, (std::vector<bool>{false, true}));
  EXPECT_EQ(system->input().cursor(), corva::math::Point2<int>(-3, -1));
}

// The key state changes only after the event has been delivered. While the press is handled the
// key still reads up, and while the release is handled it still reads down, hence false and then
// true in seen.
TEST_F(Dispatch, AKeyReadsDownOnlyAfterItsPressWasDelivered) {
  ProbeControl probe("p", journal, 0, 0, 160, 120);
  a.control().add_child(probe);
  std::vector<bool> seen;
  probe.set_process_function([&](events::Event& event, Control&) -> EventProcessed {
    if (auto* key = dynamic_cast<KeyboardEvent*>(&event)) seen.push_back(key->is_key_down(65));
    return true;
  });
  EXPECT_FALSE(system->input().is_key_down(65));
  PressKey(65);
  EXPECT_TRUE(system->input().is_key_down(65));
  ReleaseKey(65);
  EXPECT_FALSE(system->input().is_key_down(65));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// A pushed screen waits until calculate runs. Mouse messages that arrive in between reach no
// control and leave the stored cursor alone, so it stays at (10, 10) through the move to (30, 40).
TEST_F(Dispatch, MessagesWaitingForAStackChangeAreDropped) {
  ProbeControl probe("p", journal, 0, 0, 160, 120);
  a.control().add_child(probe);
  probe.consumes = true;
  MoveMouse(10, 10);
  JournalScreen b(*system, "B", journal);
  system->push_screen(b);
  Take();
  MoveMouse(30, 40);
  Press(30, 40);
  EXPECT_EQ(Take(), Journal{});
  EXPECT_EQ(system->input().cursor(), corva::math::Point2<int>(10, 10));

  // The first move after the change carries the whole movement.
  system->calculate();
  b.control().add_child(probe);
  Take();
  corva::math::Point2<int> movement;
  probe.set_process_function([&](events::Event& event, Control&) -> EventProcessed {
    if (auto* move = dynamic_cast<PositionEvent*>(&event)) movement = move->movement();
    return true;
  });
  // Measured from the last delivered point, not from the dropped one: (35, 45) less (10, 10) is
  // (25, 35).
  MoveMouse(35, 45);
  EXPECT_EQ(movement, corva::math::Point2<int>(25, 35));
}

// A release that arrives during the wait must not be lost to the key state, or the key would read
// as down until it was pressed and released again.
TEST_F(Dispatch, AKeyReleasedWhileAChangeWaitsDoesNotStayDown) {
  PressKey(16);
  JournalScreen b(*system, "B", journal);
  system->push_screen(b);
  ReleaseKey(16);
  system->calculate();
  EXPECT_FALSE(system->input().is_key_down(16));
}

// A double click gives a press and then an open event. Here the press handler queues a screen, so
// the open event is withheld, and the last two entries come from A's own hooks for the change.
TEST_F(Dispatch, APressThatQueuesAChangeStopsTheOpenEvent) {
  JournalScreen b(*system, "B", journal);
  ProbeControl probe("p", journal, 0, 0, 160, 120);
  a.control().add_child(probe);
  probe.set_process_function([&](events::Event& event, Control&) -> EventProcessed {
    journal.push_back(EventName(event));
    if (dynamic_cast<SelectPressEvent*>(&event)) system->push_screen(b);
    return true;
  });
  Send(platform::WM_LBUTTONDBLCLK);
  EXPECT_EQ(Take(), (Journal{"select_press", "A top_change", "A queued"}));
}

TEST_F(Dispatch, ACatcherDestroyedDuringDeliveryIsSkipped) {
  auto victim = std::make_unique<ProbeControl>("victim", journal, 0, 0, 10, 10);
  ProbeControl killer("killer", journal, 0, 0, 10, 10);
  a.control().add_child(*victim);
  a.control().add_child(killer);  // above the victim: delivered first
  killer.set_process_function([&](events::Event&, Control&) -> EventProcessed {
    journal.push_back("killer");
    // Frees a control that is still due to get this same event, so delivery has to notice that it
    // is gone instead of calling into freed memory.
    victim.reset();
    return true;
  });
  Press(5, 5);
  // That the killer consumed the event does not explain the missing victim, since consumed events
  // still go to the remaining controls; only the destruction does.
  EXPECT_EQ(Take(), Journal{"killer"});
}

// The press goes through the modal screen first and then on to A. The probe above does not consume
// it, M's select hook runs, and the event arrives below already processed, so A's hook stays
// silent.
TEST_F(Dispatch, LowerScreensFindTheEventProcessedByTheTopScreen) {
  ProbeControl below("below", journal, 0, 0, 160, 120);
  a.control().add_child(below);
  JournalScreen m(*system, "M", journal);
  ProbeControl above("above", journal, 0, 0, 10, 10);
  m.control().set_dimensions({40, 40});
  m.control().add_child(above);
  system->push_modal_screen(m);
  system->calculate();
  Take();
  Press(5, 5);
  EXPECT_EQ(Take(), (Journal{"above select_press", "M select", "below select_press (processed)"}));
}

TEST_F(Dispatch, EscapeAndEnterReachOnlyTheTopScreen) {
  JournalScreen m(*system, "M", journal);
  system->push_modal_screen(m);
  system->calculate();
  Take();
  PressKey(27);
  PressKey(13);
  PressKey(65);
  EXPECT_EQ(Take(), (Journal{"M escape", "M enter"}));
}

TEST_F(Dispatch, ModalCountFollowsModalScreensAlsoWhenOneIsDestroyed) {
  auto m = std::make_unique<JournalScreen>(*system, "M", journal);
  JournalScreen n(*system, "N", journal);
  system->push_modal_screen(*m);
  system->calculate();
  EXPECT_EQ(system->modal_count(), 1);
  system->push_modal_screen(n);
  system->calculate();
  EXPECT_EQ(system->modal_count(), 2);
  system->pop_screen();
  system->calculate();
  EXPECT_EQ(system->modal_count(), 1);

  // Destroyed while stacked: its root leaves the tree and its blank entry
  // is popped later without counting it twice.
  m.reset();
  EXPECT_EQ(system->modal_count(), 0);
  system->calculate();
  EXPECT_EQ(system->stack(), std::vector<corva::screens::Screen*>{&a});
  EXPECT_EQ(system->modal_count(), 0);
}

// The modal flag stays with the screen, while the count follows how it was attached. A pop that
// went by the flag alone would take the one modal push off twice and leave the count at -1.
TEST_F(Dispatch, AScreenPushedModallyOnceCountsOnlyWhileAttachedModally) {
  JournalScreen m(*system, "M", journal);
  system->push_modal_screen(m);
  system->calculate();
  system->pop_screen();
  system->calculate();
  system->push_screen(m);  // keeps its modal flag, but is attached plainly
  system->calculate();
  system->pop_screen();
  system->calculate();
  EXPECT_TRUE(m.is_modal());
  EXPECT_EQ(system->modal_count(), 0);
}

TEST_F(Dispatch, IsInTopScreenFollowsTheStack) {
  ProbeControl below("below", journal, 0, 0, 10, 10);
  a.control().add_child(below);
  JournalScreen m(*system, "M", journal);
  ProbeControl above("above", journal, 0, 0, 10, 10);
  m.control().add_child(above);
  Tooltip loose;
  EXPECT_TRUE(is_in_top_screen(below));
  system->push_modal_screen(m);
  system->calculate();
  EXPECT_TRUE(is_in_top_screen(above));
  EXPECT_FALSE(is_in_top_screen(below));
  EXPECT_FALSE(is_in_top_screen(loose));
}

// A control that offers a tooltip of a given size.
class TipOffer : public Control {
 public:
  TipOffer(int width, int height) : tip(std::make_shared<Tip>()) {
    set_dimensions({160, 120});
    tip->set_dimensions({width, height});
  }
  std::shared_ptr<Tooltip> tooltip() override { return tip; }

  class Tip : public Tooltip {
   public:
    void on_dismissed() override { ++dismissals; }
    int dismissals = 0;
  };
  std::shared_ptr<Tip> tip;
};

TEST_F(Dispatch, TooltipsShowOnHoverInsideTheWindowAndGoWhenTheCursorLeaves) {
  constexpr std::uint32_t hover = 0x02A1;
  TipOffer offer(60, 20);
  a.control().add_child(offer);
  // Unhindered, the tip is centred on the pointer and starts 18 above it: (80, 50) gives (50, 32).
  // At x 10 the left edge would be -20 and is held at 0. At (150, 5) the place would be (120,
  // -13), and the 60-wide tip is pushed back to (100, 0) so that it ends at 160.
  const struct {
    int x, y;
    corva::math::Point2<int> placed;
  } cases[] = {{10, 50, {0, 32}}, {80, 50, {50, 32}}, {150, 5, {100, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    manager().RemovePopupCommandWidget();
    Send(hover, 0, platform::make_lparam(c.x, c.y));
    EXPECT_EQ(manager().popupWidget, &offer.tip->widget());
    EXPECT_EQ(offer.tip->position(), c.placed);
  }
  // The hover offset is taken off the place.
  offer.tip->set_hover_offset({5, 6});
  manager().RemovePopupCommandWidget();
  Send(hover, 0, platform::make_lparam(80, 50));
  EXPECT_EQ(offer.tip->position(), corva::math::Point2<int>(45, 26));

  MoveMouse(1, 1);
  EXPECT_EQ(manager().popupWidget, nullptr);
  // Only the takedown by the mouse move is counted; the removals made directly through the manager
  // add nothing.
  EXPECT_EQ(offer.tip->dismissals, 1);
}

// A hint's balloon must stay readable: the tooltip shows above its point,
// else below the cursor, and not at all where both would cover a free area;
// a free area that comes over a shown tooltip moves it, or takes it down.
TEST_F(Dispatch, TooltipsKeepOffTheFreeAreas) {
  constexpr std::uint32_t hover = 0x02A1;
  using Box = corva::math::Rectangle2<int>;
  TipOffer offer(60, 20);
  a.control().add_child(offer);
  const Box above{0, 20, 200, 40};
  const Box below{0, 70, 200, 100};
  // Boxes are left, top, right, bottom. The tip covers y 32 to 52 in its upper place, which the
  // first box cuts at 20 to 40, and y 74 to 94 in its lower place, which the second cuts at 70 to
  // 100.
  const struct {
    const char* name;
    std::vector<Box> areas;
    std::optional<corva::math::Point2<int>> placed;
  } cases[] = {{"none", {}, {{50, 32}}},
               {"above taken", {above}, {{50, 74}}},
               {"both taken", {above, below}, std::nullopt},
               {"away from both", {{150, 0, 160, 10}}, {{50, 32}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    system->set_tooltip_free_areas(c.areas);
    EXPECT_EQ(ShownAt(*offer.tip, 80, 50), c.placed);
  }

  system->set_tooltip_free_areas({});
  Send(hover, 0, platform::make_lparam(80, 50));
  // No new hover is sent: setting the areas is enough to place the shown tooltip afresh.
  system->set_tooltip_free_areas({above});
  EXPECT_EQ(offer.tip->position(), corva::math::Point2<int>(50, 74)) << "moved below the cursor";
  system->set_tooltip_free_areas({above, below});
  EXPECT_EQ(manager().popupWidget, nullptr) << "taken down";
}

// What a tooltip keeps readable itself (a price, the button under the
// pointer, asked for the point the pointer rests on) sends it to the nearest
// place on the screen that leaves it clear, from above the pointer or from
// below it, a move sideways costing a quarter of a move up or down; not at
// all where there is none.
TEST_F(Dispatch, ATooltipMovesToTheNearestPlaceThatLeavesItsAreasClear) {
  using Box = corva::math::Rectangle2<int>;
  TipOffer offer(60, 20);  // hovered at (80, 50): above at y 32, below at 74
  a.control().add_child(offer);
  const Box across_the_top{0, 20, 160, 60};
  const Box across_the_bottom{0, 70, 160, 120};
  // Touching an area's edge is allowed. Beside the pointer, 40 to the left costs 10 and beats 22
  // straight up. Up and sideways, 12 up and 10 to the right cost 14.5 and beat 27 straight up.
  // Further down, 6 from the lower place beats 32 up from the upper one. In the last case the gaps
  // left are 10 high and the tip needs 20.
  const struct {
    const char* name;
    std::vector<Box> areas;
    std::optional<corva::math::Point2<int>> placed;
  } cases[] = {{"none", {}, {{50, 32}}},
               {"the button under the pointer: below it", {{70, 40, 90, 60}}, {{50, 74}}},
               {"beside the pointer where above and below are taken", {{70, 30, 90, 60}, across_the_bottom},
                {{10, 32}}},
               {"up and sideways", {{0, 40, 160, 60}, {0, 25, 60, 40}, across_the_bottom}, {{60, 20}}},
               {"further down, the nearer way", {across_the_top, {70, 70, 90, 80}}, {{50, 80}}},
               {"no room anywhere", {{0, 10, 160, 60}, {0, 70, 160, 110}}, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    corva::math::Point2<int> asked;
    offer.tip->set_clear_areas([&](const Control::Point& pointer) {
      asked = pointer;
      return c.areas;
    });
    EXPECT_EQ(ShownAt(*offer.tip, 80, 50), c.placed);
    EXPECT_EQ(asked, (corva::math::Point2<int>{80, 50}));
  }
  // The last function refers to locals of the loop that are gone by now, so the tip must not keep
  // it.
  offer.tip->set_clear_areas({});
}

TEST_F(Dispatch, NoTooltipFromAScreenBelowTheTopScreen) {
  TipOffer offer(60, 20);
  a.control().add_child(offer);
  JournalScreen m(*system, "M", journal);
  // Small enough to leave (80, 50) over A's control, so the tooltip is missing because A is not
  // the top screen and not because M covers the point.
  m.control().set_dimensions({10, 10});
  system->push_modal_screen(m);
  system->calculate();
  Send(0x02A1, 0, platform::make_lparam(80, 50));
  EXPECT_EQ(manager().popupWidget, nullptr);
}

}  // namespace
