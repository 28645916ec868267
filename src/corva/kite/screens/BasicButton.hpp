#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::kite {

// The clickable control every button derives from. It turns the cursor
// events of the screen system into presses, releases, activation and
// deactivation, plays a sound for each, calls its click and hover handlers,
// and may take the cursor only on the opaque pixels of a mask. It shows the
// hand cursor itself while it takes the cursor, so that the hand and the
// hover look agree wherever it lies (the widget manager would show the hand
// by the topmost widget under the pointer, which may be a caption over the
// button). It draws nothing; derived buttons draw by state_index.
class BasicButton : public Control {
 public:
  enum StateIndex : int { state_normal = 0, state_active = 1, state_selected = 2, state_disabled = 3 };

  BasicButton();
  // Reads the mask ("<path>/input_mask" image) and the sound ("<path>/sound" node).
  BasicButton(Control& parent, const std::string& skin_path);
  ~BasicButton() override;

  bool hit_test(const Point& point) override;
  std::shared_ptr<Tooltip> tooltip() override;
  EventCatch do_catch_event(events::Event& event) override;
  EventProcessed do_process_event(events::Event& event) override;
  void on_visibility_changed() override;
  void on_enabled_changed() override;

  // Each plays its state sound; derived buttons run these first.
  virtual void on_pressed();
  virtual void on_released();
  virtual void on_activated();
  virtual void on_deactivated();

  void set_on_click(std::function<void()> handler);
  void set_on_hover(std::function<void(bool)> handler);
  void set_input_mask(std::shared_ptr<Kite::MemoryImage> mask);
  // A template in which "%state%" names the state's sound; empty is silent.
  void set_sound_path(const std::string& path);
  // How the hand cursor is shown: by the button as it takes the cursor (the
  // default), by the widget manager over the widget's rectangle, or never
  // (a control that keeps the arrow, or the level's own cursor).
  void use_own_hand_cursor();
  void use_widget_hand_cursor();
  void use_no_hand_cursor();

  // Whether the hand shows over the button, by itself or by the widget manager.
  bool shows_hand_cursor() const;
  int state_index() const;
  bool is_pressed() const;
  bool is_activated() const;
  bool is_cursor_inside() const;

 private:
  struct State;
  void play_state_sound(const char* word);
  void reset_own_hand_cursor();
  EventProcessed process_position(events::Event& event, const Point& point);
  EventProcessed process_press(events::Event& event, const Point& point);
  EventProcessed process_release(const Point& point);

  std::unique_ptr<State> state_;
};

}  // namespace corva::kite
