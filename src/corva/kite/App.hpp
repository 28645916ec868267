#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/KiteAppBase.hpp"

namespace corva::kite {

class App_Impl_;
class ResourceManager;
class ScreenSystem;

// The application layer's application object, under the game's own. Over the
// engine it adds the two configuration documents, a tick of fixed (or
// variable) steps that drives the screen stack with the window messages
// queued since the last step, the property managers with their developer
// tools, its own resource manager, a short sleep while inactive, and a clean
// shut-down that saves the user's document.
class App : public Kite::KiteAppBase {
 public:
  App();
  ~App() override;

  bool DoUpdateFrames() override;
  void MakeWindow() override;
  using Kite::KiteAppBase::ChangeScreenMode;
  void ChangeScreenMode(bool windowed, bool want3D, bool force) override;
  void Init() override;
  void MainLoop() override;
  bool UpdateApp() override;
  void OnDemoInput(std::uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam) override;

  // True when the application has nothing left to run: the tick then shuts down.
  virtual bool is_finished() = 0;
  // Makes the game's screen system (kept by the game) during Init.
  virtual ScreenSystem* create_screen_system() = 0;
  // Asked for a close request of the window; true lets the window close.
  virtual bool on_close_request();

  ScreenSystem* screen_system() const;
  ResourceManager& resource_manager();
  // Each must precede Init.
  void set_config_name(const std::string& name);
  void set_common_properties_file(const std::string& file);
  void set_language_properties_file(const std::string& file);

  // The length of the most recent step.
  std::uint64_t frame_time_ms() const;
  float frame_time() const;
  float fps() const;
  float min_fps() const;

  // The screen mode the player chose: the window's own, but full screen
  // while the window is the one the property window's key made of a full
  // screen (a developer's key never changes the player's choice).
  bool full_screen_choice() const;

  // Loads and synchronises both configuration documents; only the first call
  // does anything.
  void load_config_documents();

  App_Impl_& impl() { return *impl_; }

 private:
  std::unique_ptr<App_Impl_> impl_;
};

}  // namespace corva::kite
