#pragma once

#include <memory>
#include <vector>

namespace corva::screens {

class Screen;

// The stack of screens. It never owns them: whoever made a screen keeps it,
// and a popped screen can be pushed again. Every change is queued as a
// command and carried out by the next `calculate`, which then runs the
// per-tick step of every active screen. Main thread only.
class ScreenSystem {
 public:
  enum CommandKind : int { push_command = 0, push_modal_command = 1, pop_command = 3, pop_all_command = 5 };
  struct StackCommand {
    int kind;
    Screen* screen;
  };

  ScreenSystem();
  ScreenSystem(const ScreenSystem&) = delete;
  ScreenSystem& operator=(const ScreenSystem&) = delete;
  // Screens still stacked are not told.
  virtual ~ScreenSystem();

  virtual void on_push_requested(Screen& screen) { (void)screen; }
  virtual void on_push_modal_requested(Screen& screen) { (void)screen; }
  virtual void on_pop_requested() {}
  // After every executed command.
  virtual void on_stack_changed() {}
  // After a `calculate` has carried out the queued commands, once for all.
  virtual void on_commands_executed() {}
  // The screen was just appended by a push.
  virtual void attach_screen(Screen& screen) { (void)screen; }
  // The screen was just appended by a modal push.
  virtual void attach_modal_screen(Screen& screen) { (void)screen; }
  // The top entry, which may be blank, is about to be removed.
  virtual void detach_top_screen() {}
  virtual void release_screens() {}
  // Called by `calculate` after the commands.
  virtual void update_change_effect() {}
  virtual void reserved() {}
  // Queued commands run only while this answers true.
  virtual bool can_change_stack() { return true; }

  void push_screen(Screen& screen);
  void push_modal_screen(Screen& screen);
  void pop_screen();
  void pop_all_screens();
  void calculate();

  // The last entry; null for an empty stack or a blank last entry. Virtual so
  // that users outside the toolkit can stand a double in for the stack.
  virtual Screen* top_screen() const;
  bool contains(const Screen& screen) const;
  // Bottom first; an entry is blank (null) after its screen was destroyed.
  const std::vector<Screen*>& stack() const;
  bool stack_empty() const;
  bool commands_empty() const;
  bool pop_queued() const;
  std::vector<Screen*> screens_after_commands() const;
  // Whether the queued commands push a screen non-modally or pop a non-modal one.
  bool queued_change_replaces_screen() const;
  void suspend();
  void resume();
  bool changes_pending() const { return changes_pending_; }

  // Called by a screen's destructor: queues its pop when it is the active top
  // screen, blanks its entry and drops every queued command that names it.
  void forget_destroyed_screen(Screen& screen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool changes_pending_ = false;
};

}  // namespace corva::screens
