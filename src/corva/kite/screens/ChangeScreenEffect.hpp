#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Color.hpp"

namespace corva::kite {

class BasicScreen;
class ScreenSystem;

// The transition played whenever the stack replaces a screen: an animation
// forward over the old screen, the stack change held back until it has
// played, then the same animation backward over the new screen. The screen
// system consults it through update, can_change_stack, on_stack_changed and
// on_screen_detached.
class ChangeScreenEffect {
 public:
  ChangeScreenEffect(ScreenSystem& system, const std::string& animation_path);
  ~ChangeScreenEffect();
  ChangeScreenEffect(const ChangeScreenEffect&) = delete;
  ChangeScreenEffect& operator=(const ChangeScreenEffect&) = delete;

  void update(float dt);
  bool can_change_stack();
  void on_stack_changed();
  void on_screen_detached(BasicScreen& screen);

  // A disabled effect never starts and lets every change through at once.
  void set_enabled(bool enabled);
  bool is_enabled() const;
  // Without animation the change is still held, but the forward part is skipped.
  void set_animated(bool animated, bool only_this_time);
  void set_color(const Kite::Color& color, bool only_this_time);
  // Called each time the forward part completes.
  void set_before_complete_callback(std::function<void()> callback);
  bool is_running() const;
  // 1 forward, 2 waiting for the change, 3 backward; 0 idle.
  int stage() const;
  bool is_about_to_start() const;
  float progress() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
