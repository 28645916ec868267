// The screen stack alone: the deferred commands, the order of the hooks,
// modal screens, destroyed screens and the held-back stack.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/screens/Screen.hpp"
#include "corva/kite/screens/ScreenSystem.hpp"

namespace {

using corva::screens::Screen;
using corva::screens::ScreenSystem;
using Journal = std::vector<std::string>;

// Writes each hook into a shared journal as "name hook", so one list shows the order across
// several screens and the system. The overrides do not call the base, yet is_active and is_shown
// stay right in the tests, so that state does not depend on these hooks.
class Journaled : public Screen {
 public:
  Journaled(ScreenSystem& system, std::string name, Journal& journal)
      : Screen(system), name_(std::move(name)), journal_(journal) {}

  void on_activated() override { note("activated"); }
  void on_deactivated() override { note("deactivated"); }
  void on_top_change_requested() override { note("top_change"); }
  void on_shown() override { note("shown"); }
  void on_hidden() override { note("hidden"); }
  void on_stack_command_queued() override { note("queued"); }
  // The note comes first, so whatever on_calculate causes is journaled after it.
  void calculate() override {
    note("calculate");
    if (on_calculate) on_calculate();
  }
  void on_pop_requested() override { note("pop_requested"); }

  // Empty unless a test sets it; it lets a test queue commands from inside a running screen.
  std::function<void()> on_calculate;

 private:
  void note(const std::string& what) { journal_.push_back(name_ + " " + what); }
  std::string name_;
  Journal& journal_;
};

// A system that journals its own hooks and can hold the stack back.
class JournaledSystem : public ScreenSystem {
 public:
  explicit JournaledSystem(Journal& journal) : journal_(journal) {}
  void on_push_requested(Screen&) override { journal_.push_back("system push_requested"); }
  void on_push_modal_requested(Screen&) override { journal_.push_back("system push_modal_requested"); }
  void on_pop_requested() override { journal_.push_back("system pop_requested"); }
  void on_stack_changed() override { journal_.push_back("system stack_changed"); }
  void attach_screen(Screen&) override { journal_.push_back("system attach"); }
  void attach_modal_screen(Screen&) override { journal_.push_back("system attach_modal"); }
  void detach_top_screen() override {
    // The entry is still on the stack when this hook runs, so a null top means that the screen of
    // the entry was destroyed earlier.
    journal_.push_back(top_screen() == nullptr ? "system detach blank" : "system detach");
  }
  // While this answers false, calculate leaves the commands in the queue for a later call.
  bool can_change_stack() override { return allow_changes; }

  bool allow_changes = true;

 private:
  Journal& journal_;
};

// The declaration order matters: the journal is made first because all the others refer to it, and
// the screens die before the system, whose stack a dying screen still changes.
struct Stage {
  Journal journal;
  JournaledSystem system{journal};
  Journaled a{system, "A", journal};
  Journaled b{system, "B", journal};
  Journaled m{system, "M", journal};

  // Returns the lines so far and leaves the journal empty, so each check sees only what happened
  // since the last one. Calling it without using the result drops the hooks of the setup.
  Journal Take() { return std::exchange(journal, {}); }
  void Calculate() { system.calculate(); }
};

// Gives each TEST_F a fresh stage. The table test below is a plain TEST because it needs a new
// stage for every row.
class ScreenStack : public ::testing::Test, protected Stage {};

TEST(ScreenStackCommands, EachCommandCallsItsHooksInOrder) {
  struct Case {
    const char* name;
    std::function<void(Stage&)> before;  // run and calculated first
    std::function<void(Stage&)> command;
    Journal queued;    // hooks while queueing
    Journal executed;  // hooks of the calculate that carries it out
  };
  // A plain push deactivates and hides the old top, while a modal push only hides it and A goes on
  // calculating. Pop all sends no pop or top change hooks when queued, hides before it
  // deactivates, and detaches two screens with a single stack_changed; A gets no hook there, being
  // hidden and inactive already.
  const std::vector<Case> cases = {
      {"push onto empty", nullptr, [](Stage& t) { t.system.push_screen(t.a); }, {"system push_requested"},
       {"system attach", "A shown", "A activated", "system stack_changed", "A calculate"}},
      {"push over a screen", [](Stage& t) { t.system.push_screen(t.a); },
       [](Stage& t) { t.system.push_screen(t.b); },
       {"system push_requested", "A top_change", "A queued"},
       {"A deactivated", "A hidden", "system attach", "B shown", "B activated", "system stack_changed",
        "B calculate"}},
      {"modal push", [](Stage& t) { t.system.push_screen(t.a); },
       [](Stage& t) { t.system.push_modal_screen(t.m); },
       {"system push_modal_requested", "A top_change", "A queued"},
       {"A hidden", "system attach_modal", "M shown", "M activated", "system stack_changed", "A calculate",
        "M calculate"}},
      {"pop", [](Stage& t) { t.system.push_screen(t.a); t.system.calculate(); t.system.push_screen(t.b); },
       [](Stage& t) { t.system.pop_screen(); },
       {"B pop_requested", "system pop_requested", "B top_change", "B queued"},
       {"B deactivated", "B hidden", "system detach", "A shown", "A activated", "system stack_changed",
        "A calculate"}},
      {"pop all", [](Stage& t) { t.system.push_screen(t.a); t.system.calculate(); t.system.push_screen(t.b); },
       [](Stage& t) { t.system.pop_all_screens(); },
       {"B queued"},
       {"B hidden", "B deactivated", "system detach", "system detach", "system stack_changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    // A null entry makes an empty function, and calling that would throw.
    if (c.before) {
      c.before(t);
      t.Calculate();
    }
    t.Take();
    c.command(t);
    // Taken before the calculate, so that hooks sent while queueing cannot mix with those of the
    // execution.
    EXPECT_EQ(t.Take(), c.queued);
    t.Calculate();
    EXPECT_EQ(t.Take(), c.executed);
  }
}

TEST_F(ScreenStack, NothingChangesBeforeCalculate) {
  system.push_screen(a);
  EXPECT_TRUE(system.stack_empty());
  EXPECT_TRUE(system.changes_pending());
  // Tells what the stack will be once the queue has run, while the real stack is still empty.
  EXPECT_EQ(system.screens_after_commands(), std::vector<Screen*>{&a});
  Calculate();
  EXPECT_EQ(system.top_screen(), &a);
  EXPECT_FALSE(system.changes_pending());
}

TEST_F(ScreenStack, ModalScreenKeepsTheOneBelowActive) {
  system.push_screen(a);
  system.push_screen(b);
  system.push_modal_screen(m);
  Calculate();
  // The plain push of B deactivated A. The modal push then only hid B, so B is active but not
  // shown.
  EXPECT_FALSE(a.is_active());
  EXPECT_FALSE(a.is_shown());
  EXPECT_TRUE(b.is_active());
  EXPECT_FALSE(b.is_shown());
  EXPECT_TRUE(m.is_active());
  EXPECT_TRUE(m.is_shown());
  Take();
  Calculate();
  // Only the modal screen and the plain one under it run; A, further down, does not.
  EXPECT_EQ(Take(), (Journal{"B calculate", "M calculate"}));

  // Popping M shows B again; B was active all along.
  system.pop_screen();
  Take();
  Calculate();
  EXPECT_EQ(Take(), (Journal{"M deactivated", "M hidden", "system detach", "B shown", "system stack_changed",
                             "B calculate"}));
}

TEST_F(ScreenStack, PushOverModalStopsAtFirstPlainScreen) {
  Journaled x{system, "X", journal};
  system.push_screen(a);
  system.push_screen(b);
  system.push_modal_screen(m);
  Calculate();
  Take();
  system.push_screen(x);
  Take();
  Calculate();
  // The walk goes down from the top: M is deactivated and hidden, B only deactivated since M had
  // hidden it already. It ends at B because B is not modal, so A gets no hook.
  EXPECT_EQ(Take(), (Journal{"M deactivated", "M hidden", "B deactivated", "system attach", "X shown",
                             "X activated", "system stack_changed", "X calculate"}));
  // Being covered does not change how the screen was pushed.
  EXPECT_TRUE(m.is_modal());
}

TEST_F(ScreenStack, PushingAStackedScreenMovesIt) {
  system.push_screen(a);
  system.push_screen(b);
  system.push_screen(a);
  system.push_screen(a);
  Calculate();
  // The first two pushes give A, B; the third lifts A above B, and the fourth finds it on top
  // already. A screen has one entry at most.
  EXPECT_EQ(system.stack(), (std::vector<Screen*>{&b, &a}));
}

TEST_F(ScreenStack, PopNotifiesTheScreenItWillRemove) {
  system.push_screen(a);
  Calculate();
  system.push_screen(b);
  Take();
  system.pop_screen();
  // B is still only queued, yet it is the one the pop will remove, so it gets pop_requested. The
  // other two hooks go to A, the top of the real stack.
  EXPECT_EQ(Take(), (Journal{"B pop_requested", "system pop_requested", "A top_change", "A queued"}));
}

TEST_F(ScreenStack, HeldBackCommandsWaitWhileScreensRun) {
  system.push_screen(a);
  Calculate();
  system.allow_changes = false;
  system.push_screen(b);
  Take();
  Calculate();
  // Holding the stack back does not stop the screens: A runs, and neither B nor the system reports
  // a change.
  EXPECT_EQ(Take(), (Journal{"A calculate"}));
  EXPECT_TRUE(system.changes_pending());
  system.allow_changes = true;
  Calculate();
  EXPECT_EQ(system.top_screen(), &b);
}

TEST_F(ScreenStack, SuspendedStackRunsCommandsButNoScreen) {
  system.push_screen(a);
  Calculate();
  // Hides the shown screen at once, without waiting for a calculate.
  system.suspend();
  EXPECT_FALSE(a.is_shown());
  system.push_screen(b);
  Take();
  Calculate();
  EXPECT_EQ(system.top_screen(), &b);
  // Only a screen's own calculate writes that word, so its absence shows that B was put on the
  // stack without being run.
  for (const std::string& line : Take()) EXPECT_EQ(line.find("calculate"), std::string::npos) << line;
  system.resume();
  EXPECT_TRUE(b.is_shown());
}

TEST_F(ScreenStack, CommandsQueuedByAScreenWaitForTheNextCalculate) {
  system.push_screen(a);
  Calculate();
  // The queue is worked off before the screens run, so a push made here comes too late for the
  // calculate in progress.
  a.on_calculate = [this] { system.push_screen(b); };
  Calculate();
  EXPECT_EQ(system.top_screen(), &a);
  // Cleared so that the next calculate does not push B once more.
  a.on_calculate = nullptr;
  Calculate();
  EXPECT_EQ(system.top_screen(), &b);
}

TEST_F(ScreenStack, QueuedChangeReplacesScreen) {
  system.push_screen(a);
  Calculate();
  EXPECT_FALSE(system.queued_change_replaces_screen());
  system.push_modal_screen(m);
  EXPECT_FALSE(system.queued_change_replaces_screen());
  Calculate();
  // The answer follows the whole queue: one pop takes M and leaves A in place, while the second
  // one reaches A and makes it true.
  system.pop_screen();  // pops the modal screen only
  EXPECT_FALSE(system.queued_change_replaces_screen());
  system.pop_screen();  // then the plain one
  EXPECT_TRUE(system.queued_change_replaces_screen());
  Calculate();
  system.push_screen(b);
  EXPECT_TRUE(system.queued_change_replaces_screen());
  // The two pops were carried out by the calculate above, and a queued push does not count as a
  // pop.
  EXPECT_TRUE(system.pop_queued() == false);
}

TEST_F(ScreenStack, EmptyStackPopsOnlyReportTheChange) {
  system.pop_screen();
  system.pop_all_screens();
  Take();
  Calculate();
  // One report for each of the two commands, and no detach, since there is no entry to remove.
  EXPECT_EQ(Take(), (Journal{"system stack_changed", "system stack_changed"}));
}

TEST_F(ScreenStack, DestroyedActiveTopQueuesOnePopAndBlanksItsEntry) {
  // On the heap, so that it can be destroyed while the stack still holds it.
  auto top = std::make_unique<Journaled>(system, "T", journal);
  system.push_screen(a);
  system.push_screen(*top);
  Calculate();
  top.reset();
  // The entry turns null at once but keeps its place until the queued pop removes it in the next
  // calculate.
  EXPECT_EQ(system.stack(), (std::vector<Screen*>{&a, nullptr}));
  EXPECT_EQ(system.top_screen(), nullptr);
  Take();
  Calculate();
  // T itself gets no hooks, as it no longer exists; A is shown and activated as after an ordinary
  // pop.
  EXPECT_EQ(Take(), (Journal{"system detach blank", "A shown", "A activated", "system stack_changed",
                             "A calculate"}));
}

TEST_F(ScreenStack, DestroyedMiddleScreenOnlyBlanksItsEntry) {
  auto middle = std::make_unique<Journaled>(system, "X", journal);
  system.push_screen(*middle);
  system.push_screen(a);
  Calculate();
  middle.reset();
  // X was covered and inactive, so its end needs no pop, unlike that of an active top screen.
  EXPECT_TRUE(system.commands_empty());
  EXPECT_EQ(system.stack(), (std::vector<Screen*>{nullptr, &a}));
  // The next pop reaches the blank entry and removes it with the same command.
  system.pop_screen();
  Calculate();
  EXPECT_TRUE(system.stack_empty());
}

TEST_F(ScreenStack, DestroyedScreenLeavesNoQueuedCommand) {
  auto doomed = std::make_unique<Journaled>(system, "D", journal);
  system.push_screen(a);
  system.push_screen(*doomed);
  system.push_modal_screen(*doomed);
  doomed.reset();
  // Both the plain and the modal push of D are gone from the queue, and the push of A is
  // untouched.
  EXPECT_EQ(system.screens_after_commands(), std::vector<Screen*>{&a});
  Calculate();
  EXPECT_EQ(system.stack(), std::vector<Screen*>{&a});
}

TEST_F(ScreenStack, ScreenDestroyedByAnEarlierCommandOfTheBatchIsSkipped) {
  auto doomed = std::make_unique<Journaled>(system, "D", journal);
  // The activation of A destroys D, whose push comes later in the same batch.
  class Destroyer : public Journaled {
   public:
    using Journaled::Journaled;
    // Replaces the journaling of the base, so the activation of K leaves no line and only destroys
    // the victim.
    void on_activated() override { victim.reset(); }
    std::unique_ptr<Journaled> victim;
  } destroyer(system, "K", journal);
  destroyer.victim = std::move(doomed);
  // Needed to push the screen it points to; once Calculate has run, that screen is gone and the
  // pointer must not be used.
  Journaled* victim = destroyer.victim.get();
  // Pushed first, so that its activation comes before the victim's push is carried out.
  system.push_screen(destroyer);
  system.push_screen(*victim);
  Calculate();
  EXPECT_EQ(system.stack(), std::vector<Screen*>{&destroyer});
}

}  // namespace
