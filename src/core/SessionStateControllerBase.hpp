#pragma once

namespace corva::tidewell::core {

// What the interface's session controller implements to hear of session
// events. The session calls only update and the three notifications, always
// through the shared pointer installed with Session::set_state_controller;
// the other operations belong to the interface alone, which reaches them
// through Session::state_controller. Those have defaults for a controller
// that loads nothing in the background.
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

  // Whether everything the next level needs has loaded.
  virtual bool is_ready() { return true; }
  // Start loading the story shown before the campaign's first level, or
  // after the current level.
  virtual void preload_first_level_story() {}
  virtual void preload_level_finish_story() {}
  // Start loading the current level's static obstacles picture.
  virtual void load_static_obstacles_map_image() {}
  // Load the customers of the current level unless they are loaded already.
  virtual void reload_customers_if_needed() {}
  // Release the pictures loaded for the level's start.
  virtual void unload_images() {}
  // The buildings changed: every later customer load loads again.
  virtual void force_customers_reload() {}
};

}  // namespace corva::tidewell::core
