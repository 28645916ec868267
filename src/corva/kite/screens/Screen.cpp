/*
 * Keeps a screen's flags and turns changes of the active and shown flags into hook calls. Setting
 * either to the value it already has calls nothing. The flag is written before its hook runs, so
 * the hook sees the new state and the same call made again from inside it returns at once. The
 * modal flag has no hook.
 */
#include "corva/kite/screens/Screen.hpp"

#include "corva/kite/screens/ScreenSystem.hpp"

namespace corva::screens {

struct Screen::State {
  Screen* owner;
  ScreenSystem* system;
  bool active = false;
  bool shown = false;
  bool modal = false;
  std::string name;
};

Screen::Screen(ScreenSystem& system) : state_(new State{this, &system, false, false, false, {}}) {}

// state_ still exists here, so the system can read the flags, but the derived parts are gone and
// virtual calls reach only the hooks of this class.
Screen::~Screen() { state_->system->forget_destroyed_screen(*this); }

ScreenSystem& Screen::system() const { return *state_->system; }
bool Screen::is_active() const { return state_->active; }
bool Screen::is_shown() const { return state_->shown; }
bool Screen::is_modal() const { return state_->modal; }
const std::string& Screen::name() const { return state_->name; }

void Screen::set_active(bool active) {
  if (active == state_->active) return;
  state_->active = active;
  if (active) {
    state_->owner->on_activated();
  } else {
    state_->owner->on_deactivated();
  }
}

void Screen::deactivate() {
  if (!state_->active) return;
  state_->active = false;
  state_->owner->on_deactivated();
}

void Screen::show() {
  if (state_->shown) return;
  state_->shown = true;
  state_->owner->on_shown();
}

void Screen::hide() {
  if (!state_->shown) return;
  state_->shown = false;
  state_->owner->on_hidden();
}

void Screen::set_modal(bool modal) { state_->modal = modal; }

}  // namespace corva::screens
