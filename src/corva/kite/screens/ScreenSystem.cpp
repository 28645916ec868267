/*
 * Keeps the screen stack and a queue of commands that change it. The push and pop calls only
 * append a command and notify hooks and the current top screen; calculate later moves the queue
 * into a batch, edits the stack, and then steps the active screens. Because a screen can be
 * destroyed at any point of this, destruction blanks stack entries and overwrites batch commands
 * in place, so index walks stay valid and code reading the stack has to expect null entries.
 */
#include "corva/kite/screens/ScreenSystem.hpp"

#include <algorithm>

#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/Screen.hpp"

namespace corva::screens {

struct ScreenSystem::Impl {
  ScreenSystem* owner;
  std::vector<Screen*> stack;
  std::vector<StackCommand> commands;
  // The batch being carried out, so that a screen destroyed meanwhile can
  // take its commands out of it too.
  std::vector<StackCommand> batch;
  bool suspended = false;

  void queue(int kind, Screen* screen) {
    commands.push_back({kind, screen});
    // Raised at once, so changes_pending answers true before the next calculate, which works it
    // out again.
    owner->changes_pending_ = true;
  }

  // The two notices a push or pop gives the current top screen.
  void notify_top_of_change() {
    // This is the top of the stack as it stands, with no queued command applied. A modal top gets
    // only the second notice.
    Screen* top = owner->top_screen();
    if (top != nullptr && !top->is_modal()) top->on_top_change_requested();
    if (top != nullptr) top->on_stack_command_queued();
  }

  void erase_entries(Screen* screen) { std::erase(stack, screen); }

  // Commands queued while a batch runs land in the emptied queue and are run by the next turn of
  // the outer loop, within the same calculate. can_change_stack is asked once per batch, not per
  // command; on false the remaining queue is kept for a later tick.
  void execute_commands() {
    while (!commands.empty()) {
      if (!owner->can_change_stack()) return;
      batch = std::move(commands);
      commands.clear();
      for (std::size_t i = 0; i < batch.size(); ++i) {
        // The reference stays good even if this destroys a screen, since forget_destroyed_screen
        // rewrites batch elements without resizing. A rewritten command has kind -1, which execute
        // ignores.
        execute(batch[i]);
        owner->on_stack_changed();
      }
      batch.clear();
    }
  }

  void execute(const StackCommand& command) {
    switch (command.kind) {
      case push_command:
        push(*command.screen);
        break;
      case push_modal_command:
        push_modal(*command.screen);
        break;
      case pop_command:
        pop();
        break;
      case pop_all_command:
        pop_all();
        break;
      default:
        break;
    }
  }

  void push(Screen& screen) {
    // Walks down through the modal screens to the first plain one, which is included: with A plain
    // and B and C modal above it, pushing D deactivates and hides C, B and A. A blank entry also
    // ends the walk.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      Screen* entry = *it;
      if (entry == nullptr) break;
      entry->deactivate();
      entry->hide();
      if (!entry->is_modal()) break;
    }
    // A screen already stacked moves to the top instead of appearing twice.
    erase_entries(&screen);
    stack.push_back(&screen);
    owner->attach_screen(screen);
    screen.show();
    screen.set_active(true);
  }

  void push_modal(Screen& screen) {
    // The covered screen is hidden but not deactivated here, unlike in push, which is why pop
    // tests is_active before activating what it uncovers.
    if (Screen* top = owner->top_screen()) top->hide();
    erase_entries(&screen);
    screen.set_modal(true);
    stack.push_back(&screen);
    owner->attach_modal_screen(screen);
    screen.show();
    screen.set_active(true);
  }

  void pop() {
    while (!stack.empty()) {
      if (Screen* top = stack.back()) {
        top->deactivate();
        top->hide();
      }
      // The hook runs before pop_back so that it can still see the entry being removed.
      owner->detach_top_screen();
      stack.pop_back();
      if (stack.empty()) return;
      // A blank entry cannot be uncovered, so the loop removes it as well: from A, null, B one pop
      // takes B and the null, then shows A.
      if (Screen* uncovered = stack.back()) {
        uncovered->show();
        if (!uncovered->is_active()) uncovered->set_active(true);
        return;
      }
    }
  }

  void pop_all() {
    while (!stack.empty()) {
      if (Screen* top = stack.back()) {
        if (top->is_shown()) top->hide();
        if (top->is_active()) top->deactivate();
      }
      owner->detach_top_screen();
      stack.pop_back();
    }
  }
};

ScreenSystem::ScreenSystem() : impl_(new Impl{this, {}, {}, {}, false}) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
ScreenSystem::~ScreenSystem() = default;

void ScreenSystem::push_screen(Screen& screen) {
  on_push_requested(screen);
  impl_->queue(push_command, &screen);
  impl_->notify_top_of_change();
}

void ScreenSystem::push_modal_screen(Screen& screen) {
  on_push_modal_requested(screen);
  impl_->queue(push_modal_command, &screen);
  impl_->notify_top_of_change();
}

void ScreenSystem::pop_screen() {
  // The notice goes to the screen this pop will meet after the commands already queued. With A
  // stacked and a push of B waiting, B is told, not A.
  const std::vector<Screen*> after = screens_after_commands();
  if (!after.empty() && after.back() != nullptr) after.back()->on_pop_requested();
  on_pop_requested();
  impl_->queue(pop_command, nullptr);
  impl_->notify_top_of_change();
}

void ScreenSystem::pop_all_screens() {
  impl_->queue(pop_all_command, nullptr);
  if (Screen* top = top_screen()) top->on_stack_command_queued();
}

void ScreenSystem::calculate() {
  ProfileScope scope("screens::ScreenSystem::calculate()");
  const bool commands_queued = !impl_->commands.empty();
  impl_->execute_commands();
  changes_pending_ = !impl_->commands.empty();
  // Not reached with commands still waiting, so a refusal by can_change_stack puts this notice off
  // until the queue has emptied.
  if (commands_queued && !changes_pending_) on_commands_executed();
  update_change_effect();
  // Suspending stops only the screens' steps; commands and the change effect have already run
  // above.
  if (impl_->suspended) return;
  // A screen's step may queue commands (never run before the next
  // calculate) or destroy a screen (blanking its entry), so walk by index.
  for (std::size_t i = 0; i < impl_->stack.size(); ++i) {
    Screen* screen = impl_->stack[i];
    if (screen != nullptr && screen->is_active()) screen->calculate();
  }
}

Screen* ScreenSystem::top_screen() const { return impl_->stack.empty() ? nullptr : impl_->stack.back(); }

bool ScreenSystem::contains(const Screen& screen) const {
  return std::find(impl_->stack.begin(), impl_->stack.end(), &screen) != impl_->stack.end();
}

const std::vector<Screen*>& ScreenSystem::stack() const { return impl_->stack; }
bool ScreenSystem::stack_empty() const { return impl_->stack.empty(); }
bool ScreenSystem::commands_empty() const { return impl_->commands.empty(); }

bool ScreenSystem::pop_queued() const {
  return std::any_of(impl_->commands.begin(), impl_->commands.end(), [](const StackCommand& command) {
    return command.kind == pop_command || command.kind == pop_all_command;
  });
}

std::vector<Screen*> ScreenSystem::screens_after_commands() const {
  // Works on a copy, so asking changes neither the stack nor the queue.
  std::vector<Screen*> after = impl_->stack;
  for (const StackCommand& command : impl_->commands) {
    switch (command.kind) {
      case push_command:
      case push_modal_command:
        after.push_back(command.screen);
        break;
      case pop_command:
        if (!after.empty()) after.pop_back();
        break;
      case pop_all_command:
        after.clear();
        break;
      default:
        break;
    }
  }
  return after;
}

bool ScreenSystem::queued_change_replaces_screen() const {
  std::vector<Screen*> after = impl_->stack;
  // Removes the last entry unless it is a plain screen; true for a plain one.
  const auto pop_replaces = [&after] {
    // Callers check that the copy is not empty before coming here.
    Screen* last = after.back();
    if (last != nullptr && !last->is_modal()) return true;
    after.pop_back();
    return false;
  };
  for (const StackCommand& command : impl_->commands) {
    switch (command.kind) {
      case push_command:
        return true;
      case push_modal_command:
        // Null stands for the queued modal screen, so a later pop removes it without counting as a
        // replacement: a modal push followed by a pop answers false.
        after.push_back(nullptr);
        break;
      case pop_command:
        if (!after.empty() && pop_replaces()) return true;
        break;
      case pop_all_command:
        while (!after.empty()) {
          if (pop_replaces()) return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

void ScreenSystem::suspend() {
  impl_->suspended = true;
  if (Screen* top = top_screen()) top->hide();
}

void ScreenSystem::resume() {
  impl_->suspended = false;
  if (Screen* top = top_screen()) top->show();
}

void ScreenSystem::forget_destroyed_screen(Screen& screen) {
  auto& stack = impl_->stack;
  const auto entry = std::find(stack.begin(), stack.end(), &screen);
  if (entry != stack.end()) {
    // Must come before the entry is blanked, since top_screen would then return null. The queued
    // pop names no screen, so the erase below leaves it in place to remove the blank entry.
    if (top_screen() == &screen && screen.is_active() && !pop_queued()) pop_screen();
    *entry = nullptr;
  }
  // A queued command for it would point at freed memory, stacked or not.
  std::erase_if(impl_->commands, [&screen](const StackCommand& command) { return command.screen == &screen; });
  for (StackCommand& command : impl_->batch) {
    if (command.screen == &screen) command = {-1, nullptr};
  }
}

}  // namespace corva::screens
