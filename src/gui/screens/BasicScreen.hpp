#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

class BasicScreen_Impl_;
class ScreenSystem;
class SessionControllerBase;

// The base of every game screen: typed access to the game's screen system
// and session controller, an optional id by which the controller knows the
// screen, a flag telling that the screen has left the stack, and a short
// fade-in restarted at every push. While the fade-in runs an overlay over
// the whole screen takes the mouse, so a screen cannot be clicked before it
// has appeared.
class BasicScreen : public kite::BasicScreen {
 public:
  BasicScreen(ScreenSystem& system, const std::string& skin_path);
  BasicScreen(ScreenSystem& system, const std::string& skin_path, const std::string& id);
  ~BasicScreen() override;

  void calculate() override;
  void on_after_detach() override;

  virtual void restart_fader();
  virtual void restart_fader_modal();

  ScreenSystem& screen_system() const;
  SessionControllerBase& session_controller() const;
  const std::string& id() const;
  bool is_detached() const;
  // Switching the fade-in off also drops its image.
  void set_fader_enabled(bool enabled);

 private:
  friend class BasicScreen_Impl_;
  std::unique_ptr<BasicScreen_Impl_> impl_;
};

}  // namespace corva::tidewell::gui
