#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "corva/FpsCounter.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/WindowMessage.hpp"
#include "corva/kite/sound/SoundLoaderLayer.hpp"
#include "platform/window.hpp"

namespace corva::kite {

class App;
class ResourceManager;
class ScreenSystem;

// The state of the application layer's App: its timing, its input queue, its
// property managers and the developer tools. Everything runs on the main
// thread.
class App_Impl_ {
 public:
  explicit App_Impl_(App& application);
  ~App_Impl_();
  App_Impl_(const App_Impl_&) = delete;
  App_Impl_& operator=(const App_Impl_&) = delete;

  // Runs the steps that are due, then ends the application when it is finished.
  void tick();
  // Hands every queued message to the screen stack, oldest first, and empties
  // the queue in any case.
  void process_input();
  // Centres the window in the desktop's work area, shrunk to fit it with the
  // client area's proportions kept.
  void center_window();
  // The step length from the configuration, in whole milliseconds (at least 1).
  void read_step_settings();
  // The converted-sound cache folder, the animations' sound layer and the
  // system fonts, once the engine has made its sound manager.
  void connect_engine_services();

  App* application;
  ScreenSystem* screen_system = nullptr;
  ResourceManager* resource_manager = nullptr;
  PropertyManagerRegistry property_managers;
  KiteVisualHoldersManager visual_holders_editor;
  Timer inactivity_timer;
  Timer frame_timer;
  std::uint64_t current_step = 10;
  std::uint64_t fixed_step = 10;
  std::uint64_t accumulated_time = 0;
  std::uint64_t last_reading = 0;
  float step_seconds = 0;
  bool fixed_steps = true;
  bool configuration_loaded = false;
  // The window is the one F9 made of a full screen for the property window;
  // any later change of the screen mode is the player's own again.
  bool windowed_for_property_window = false;
  FpsCounter fps_counter;
  platform::WindowProcedure previous_window_procedure = nullptr;
  std::string configuration_name = "config";
  std::string common_properties_file = "xml/properties.xml";
  std::string language_properties_file;
  std::list<WindowMessage> input_queue;
  SoundLoaderLayer sound_layer;

 private:
  void step();
  // The time the steps are counted against, in milliseconds.
  std::uint64_t time_reading() const;
};

}  // namespace corva::kite
