#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "corva/kite/screens/KiteScreenSystem.hpp"

namespace corva::kite {
class App;
}
namespace corva::tidewell::core {
class Profiles;
}

namespace corva::tidewell::gui {

class MusicEngine;
class SessionControllerBase;
class SessionControllerRegistry;

// The game's screen stack. Around the toolkit's stack it owns the session
// controller that leads the player from screen to screen (started on the
// first update, never while the application initialises), the music engine
// of the menus, the application's focus state, the animated cursors and the
// survey that may end the program.
class ScreenSystem : public kite::ScreenSystem {
 public:
  ScreenSystem(Kite::WidgetManager* widget_manager, kite::ResourceManager* resource_manager,
               core::Profiles& profiles, kite::App& application);
  ~ScreenSystem() override;

  void on_push_requested(screens::Screen& screen) override;
  void on_push_modal_requested(screens::Screen& screen) override;
  void attach_screen(screens::Screen& screen) override;
  void detach_top_screen() override;
  // The per-tick step: change effect, controller start and update, music.
  void update_change_effect() override;

  // Replaces the active controller; it starts on the next update.
  void set_session_controller(std::shared_ptr<SessionControllerBase> controller);
  const std::shared_ptr<SessionControllerBase>& session_controller() const;
  bool controller_started() const;
  SessionControllerRegistry& controllers();

  std::uint64_t frame_time_ms() const;
  int screen_width() const;
  int screen_height() const;
  kite::App& application() const;
  MusicEngine& music_engine();

  void set_focus(bool focus);
  bool is_focus_lost() const;

  using ScreenAttachedHandler = std::function<void(screens::Screen*)>;
  // Called after every non-modal screen has been attached.
  void set_screen_attached_handler(ScreenAttachedHandler handler);

  // The pointer, hand and dragging cursors from the common skin.
  void load_cursors();

  bool survey_shown() const;
  // Opens the survey page in the user's browser.
  void open_survey();
  // In survey mode, the first call replaces every screen by the survey
  // screen and answers true.
  bool show_survey();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
