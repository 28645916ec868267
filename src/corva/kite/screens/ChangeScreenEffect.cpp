/*
 * Plays one animation forward, holds the stack change until it has ended, then plays it backward.
 * Calls to update move the state from idle through before, waiting and after, and keep the
 * effect's control on the root of the top screen while a transition runs. can_change_stack opens
 * the gate in waiting; on_stack_changed must then report the change, or the backward part never
 * starts.
 */
#include "corva/kite/screens/ChangeScreenEffect.hpp"

#include <algorithm>

#include "animation/AnimationRender.hpp"
#include "animation/load_animation.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/KiteAppBase.hpp"

namespace corva::kite {

// The effect's own control: drawn above the top screen, it shows the
// animation while a transition runs.
class ChangeScreenEffect::Impl : public Control {
 public:
  enum State { idle = 0, before = 1, waiting = 2, after = 3 };

  Impl(ScreenSystem& system, const std::string& path) : system(system) {
    render.set_animation(a3d::load_animation_by_path(path));
    if (Kite::gAppBase != nullptr) set_dimensions({Kite::gAppBase->logicalWidth, Kite::gAppBase->logicalHeight});
  }

  void on_draw(Kite::Graphics& g) override {
    if (enabled && state != idle) render.render(g);
  }

  void before_change_effect_start() {
    log_line("ChangeScreenEffect::Impl::before_change_effect_start()");
    system.suspend();
    // A mark left by the previous transition would start the backward part without waiting for the
    // change.
    stack_changed = false;
    if (!animated) {
      // Moves to waiting within this call, so no frame of the forward part is drawn.
      before_change_effect_complete();
      return;
    }
    render.set_time(0.0f);
    state = before;
  }

  void before_change_effect_complete() {
    log_line("ChangeScreenEffect::Impl::before_change_effect_complete()");
    render.set_time(render.time());
    // Set before the callback, which therefore sees stage 2 and a stack that may change.
    state = waiting;
    if (before_complete) before_complete();
  }

  void after_change_effect_start() {
    log_line("ChangeScreenEffect::Impl::after_change_effect_start()");
    state = after;
    // The backward part runs from the full play time down to 0, even when animated is false.
    render.set_time(render.play_time());
  }

  void after_change_effect_completed() {
    log_line("ChangeScreenEffect::Impl::after_change_effect_completed");
    system.resume();
    state = idle;
    // One-time settings last until here, so they cover both halves of one transition.
    if (restore_animated) {
      animated = saved_animated;
      restore_animated = false;
    }
    if (restore_color) {
      render.set_color(saved_color);
      restore_color = false;
    }
  }

  void update(float dt) {
    // Stepping comes first, so the control joins or leaves the root in the same frame as the state
    // changes. After a stack change the new top has another root, and the parent test below moves
    // the control there.
    if (enabled) step(dt);
    auto* top = dynamic_cast<BasicScreen*>(system.top_screen());
    if (enabled && state != idle && top != nullptr) {
      ScreenControl& root = top->control();
      if (parent() != &root) {
        root.add_child(*this);
        // Undoes the root's offset so that the effect starts at the screen's corner: a root at
        // (100, 50) gives (-100, -50).
        set_position({-root.position().x, -root.position().y});
      }
    } else {
      remove_from_parent();
    }
  }

  void step(float dt) {
    switch (state) {
      case idle:
        if (system.queued_change_replaces_screen() && !system.stack_empty()) before_change_effect_start();
        break;
      case before:
        render.update(dt);
        if (render.is_finished()) before_change_effect_complete();
        break;
      case waiting:
        if (stack_changed) after_change_effect_start();
        break;
      case after:
        // The clamp makes the exact comparison with 0 work: 0.01 left and a step of 0.016 give 0,
        // not -0.006.
        render.set_time(std::max(render.time() - dt, 0.0f));
        if (render.time() == 0.0f) after_change_effect_completed();
        break;
    }
  }

  // While a transition runs, only waiting lets a change through. When idle, a queued replacement
  // is refused until step has started the transition, unless the stack is empty or the commands
  // would leave no screens.
  bool can_change_stack() const {
    if (!enabled) return true;
    if (state != idle) return state == waiting;
    if (system.stack_empty()) return true;
    if (system.queued_change_replaces_screen()) return system.screens_after_commands().empty();
    return true;
  }

  static void log_line(const char* text) { info_channel << text << std::endl; }

  ScreenSystem& system;
  int state = idle;
  bool stack_changed = false;
  a3d::AnimationRender render;
  bool enabled = true;
  bool animated = true;
  bool saved_animated = true;
  bool restore_animated = false;
  Kite::Color saved_color;
  bool restore_color = false;
  std::function<void()> before_complete;
};

ChangeScreenEffect::ChangeScreenEffect(ScreenSystem& system, const std::string& animation_path)
    : impl_(std::make_unique<Impl>(system, animation_path)) {}

ChangeScreenEffect::~ChangeScreenEffect() = default;

void ChangeScreenEffect::update(float dt) { impl_->update(dt); }
bool ChangeScreenEffect::can_change_stack() { return impl_->can_change_stack(); }

void ChangeScreenEffect::on_stack_changed() {
  if (!impl_->enabled || impl_->state != Impl::waiting) return;
  impl_->system.suspend();
  impl_->stack_changed = true;
}

void ChangeScreenEffect::on_screen_detached(BasicScreen& screen) {
  // Otherwise the effect's widget would stay in the tree of a screen that is leaving.
  if (impl_->parent() == &screen.control()) impl_->remove_from_parent();
}

// Switched off in the middle of a transition, the effect ends it there: its
// steps no longer run, so the screen system it suspended would stay suspended
// and the new screen would never show.
void ChangeScreenEffect::set_enabled(bool enabled) {
  impl_->enabled = enabled;
  // The control leaves the root on the next update.
  if (!enabled && impl_->state != Impl::idle) impl_->after_change_effect_completed();
}
bool ChangeScreenEffect::is_enabled() const { return impl_->enabled; }

void ChangeScreenEffect::set_animated(bool animated, bool only_this_time) {
  if (animated == impl_->animated) return;
  impl_->saved_animated = impl_->animated;
  impl_->restore_animated = only_this_time;
  impl_->animated = animated;
}

void ChangeScreenEffect::set_color(const Kite::Color& color, bool only_this_time) {
  impl_->saved_color = impl_->render.color();
  impl_->restore_color = only_this_time;
  impl_->render.set_color(color);
}

void ChangeScreenEffect::set_before_complete_callback(std::function<void()> callback) {
  impl_->before_complete = std::move(callback);
}

bool ChangeScreenEffect::is_running() const { return impl_->state != Impl::idle; }
int ChangeScreenEffect::stage() const { return impl_->state; }

bool ChangeScreenEffect::is_about_to_start() const {
  // The same test as the idle case of step; the two must agree.
  return impl_->enabled && impl_->state == Impl::idle && impl_->system.queued_change_replaces_screen() &&
         !impl_->system.stack_empty();
}

float ChangeScreenEffect::progress() const {
  const float play_time = impl_->render.play_time();
  // Each half counts from 0 to 1. With a play time of 2 and a render time of 0.5, forward gives
  // 0.25 and backward 0.75; a play time of 0 gives 1 instead of dividing by it.
  switch (impl_->state) {
    case Impl::before:
      return play_time > 0.0f ? impl_->render.time() / play_time : 1.0f;
    case Impl::waiting:
      return 1.0f;
    case Impl::after:
      return play_time > 0.0f ? 1.0f - impl_->render.time() / play_time : 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace corva::kite
