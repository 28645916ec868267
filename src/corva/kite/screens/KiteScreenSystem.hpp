#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corva/kite/screens/ScreenSystem.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class WidgetManager;
}

namespace corva::kite {

class BasicScreen;
class ChangeScreenEffect;
class Control;
class Input;
class ResourceManager;

// The screen stack bound to the engine: it puts the root control of every
// pushed screen into the widget manager and takes it out when the screen
// leaves, runs the screen-change effect through the stack's hooks, counts
// the modal screens, and turns window messages into toolkit events that it
// hands to the controls of the attached screens, with their tooltips.
class ScreenSystem : public screens::ScreenSystem {
 public:
  ScreenSystem(Kite::WidgetManager* widget_manager, ResourceManager* resource_manager);
  ~ScreenSystem() override;

  void on_stack_changed() override;
  // The pointer is handed again to the screens as they now stand.
  void on_commands_executed() override;
  void attach_screen(screens::Screen& screen) override;
  void attach_modal_screen(screens::Screen& screen) override;
  void detach_top_screen() override;
  void update_change_effect() override;
  bool can_change_stack() override;
  // Called by process_message after the dispatcher; empty here.
  virtual void on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    (void)message, (void)wparam, (void)lparam;
  }

  // One window message: its events go to the controls of the attached screens.
  void process_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
  // Hands the controls the pointer where it rests, as a move there without
  // movement: once screens have come or gone, or a screen's content has
  // appeared, the control under a still pointer takes it and the controls
  // under a new modal screen let it go. Nothing before the pointer has moved
  // over the window.
  void recheck_pointer();

  Kite::WidgetManager* widget_manager() const;
  ResourceManager* resource_manager() const;
  // The modal screens attached now.
  int modal_count() const;
  const Input& input() const;

  const std::shared_ptr<ChangeScreenEffect>& change_effect() const;
  void set_change_effect(std::shared_ptr<ChangeScreenEffect> effect);

  // The application's cursor number; 0 without an application.
  int cursor() const;
  void set_cursor(int cursor);
  void set_screen_mode(bool windowed, bool use_3d);
  bool is_windowed() const;
  bool is_3d() const;
  void set_custom_cursors(bool custom);

  // Parts of the screen that must stay readable (a hint's balloon): a
  // tooltip shows above its point, else below it, wherever that leaves them
  // free, and not at all while neither does. A tooltip shown already moves
  // or goes when they come under it. Given anew whenever they change.
  void set_tooltip_free_areas(std::vector<math::Rectangle2<int>> areas);
  const std::vector<math::Rectangle2<int>>& tooltip_free_areas() const;

  // A base screen that is destroyed while stacked leaves the widget tree
  // with its root control; it stops counting as an attached modal screen.
  void forget_attached_screen(BasicScreen& screen);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
