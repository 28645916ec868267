#pragma once

namespace corva::tidewell::core {

// What the interface's session controller implements to hear of session
// events. The session calls only update and the three notifications, always
// through the shared pointer installed with Session::set_state_controller;
// activate and deactivate belong to the interface alone.
class SessionStateControllerBase {
 public:
  virtual ~SessionStateControllerBase() = default;

  virtual void activate() = 0;
  virtual void deactivate() = 0;
  // Every session update, after the tutorial.
  virtual void update(float seconds) = 0;
  // The current beach or the current level differs from the last announced.
  virtual void on_level_changed() = 0;
  // A profile has logged in.
  virtual void on_profile_changed() = 0;
  // A game action of kind game_started has arrived.
  virtual void on_game_started() = 0;
};

}  // namespace corva::tidewell::core
