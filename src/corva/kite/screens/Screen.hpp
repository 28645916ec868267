#pragma once

#include <memory>
#include <string>

namespace corva::screens {

class ScreenSystem;

// The base of every screen: the flags the screen stack keeps on it and the
// hooks it calls as the stack changes. Every hook is empty here.
class Screen {
 public:
  explicit Screen(ScreenSystem& system);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  // A screen still in its stack takes itself out (see ScreenSystem).
  virtual ~Screen();

  virtual void on_activated() {}
  virtual void on_deactivated() {}
  // A push, modal push or pop was queued while this is the top, non-modal screen.
  virtual void on_top_change_requested() {}
  virtual void on_shown() {}
  virtual void on_hidden() {}
  // Any command was queued while this is the top screen.
  virtual void on_stack_command_queued() {}
  // The per-tick step, run only while the screen is active.
  virtual void calculate() {}
  virtual void on_reserved() {}
  // A queued pop will remove this screen.
  virtual void on_pop_requested() {}

  ScreenSystem& system() const;
  bool is_active() const;
  bool is_shown() const;
  bool is_modal() const;
  const std::string& name() const;

  void set_active(bool active);
  void deactivate();
  void show();
  void hide();
  void set_modal(bool modal);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corva::screens
