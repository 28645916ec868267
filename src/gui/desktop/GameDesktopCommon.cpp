/*
 * Holds what the level desktops have in common: the session controller, the handlers through which
 * a level reports to its screen, and the frame step. The screen stores callbacks with the setters,
 * and a derived desktop reads them back through the getters and calls them itself; nothing here
 * fires one. Each frame goes through update(), which works out the elapsed time and passes it to
 * the derived do_update() unless the level is paused.
 */
#include "gui/desktop/GameDesktopCommon.hpp"

#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

struct GameDesktopCommon::Impl {
  explicit Impl(const std::shared_ptr<SessionControllerBase>& controller) : session_controller(controller) {}

  const std::shared_ptr<SessionControllerBase>& session_controller;
  Handler break_requested;
  Handler pause_requested;
  Handler level_complete;
  Handler level_failed;
  Handler restart_requested;
  Handler skip_requested;
};

GameDesktopCommon::GameDesktopCommon(kite::Control& parent,
                                     const std::shared_ptr<SessionControllerBase>& session_controller)
    : kite::Control(parent, ""), impl_(std::make_unique<Impl>(session_controller)) {}

GameDesktopCommon::~GameDesktopCommon() {
  // Runs after the derived desktop's destructor, so the handlers stay readable during that
  // teardown. Clearing them here releases what they captured while impl_ still exists.
  impl_->skip_requested = nullptr;
  impl_->restart_requested = nullptr;
  impl_->level_failed = nullptr;
  impl_->level_complete = nullptr;
  impl_->pause_requested = nullptr;
  impl_->break_requested = nullptr;
}

void GameDesktopCommon::update() {
  // Milliseconds become seconds: 250 gives 0.25. On a paused frame the value is dropped, not saved
  // up, so resuming causes no jump.
  const float dt = static_cast<float>(session_controller()->screen_system().frame_time_ms()) / 1000.0f;
  if (is_paused()) return;
  do_update(dt);
}

const std::shared_ptr<SessionControllerBase>& GameDesktopCommon::session_controller() const {
  return impl_->session_controller;
}

// Setting a handler replaces the former one, and an empty handler unbinds it.
void GameDesktopCommon::set_break_handler(Handler handler) { impl_->break_requested = std::move(handler); }
void GameDesktopCommon::set_pause_handler(Handler handler) { impl_->pause_requested = std::move(handler); }
void GameDesktopCommon::set_level_complete_handler(Handler handler) { impl_->level_complete = std::move(handler); }
void GameDesktopCommon::set_level_failed_handler(Handler handler) { impl_->level_failed = std::move(handler); }
void GameDesktopCommon::set_restart_handler(Handler handler) { impl_->restart_requested = std::move(handler); }
void GameDesktopCommon::set_skip_handler(Handler handler) { impl_->skip_requested = std::move(handler); }
// The getters return the stored function itself, which may be empty. Test it before calling, since
// calling an empty std::function throws std::bad_function_call.
const GameDesktopCommon::Handler& GameDesktopCommon::break_handler() const { return impl_->break_requested; }
const GameDesktopCommon::Handler& GameDesktopCommon::pause_handler() const { return impl_->pause_requested; }
const GameDesktopCommon::Handler& GameDesktopCommon::level_complete_handler() const {
  return impl_->level_complete;
}
const GameDesktopCommon::Handler& GameDesktopCommon::level_failed_handler() const { return impl_->level_failed; }
const GameDesktopCommon::Handler& GameDesktopCommon::restart_handler() const { return impl_->restart_requested; }
const GameDesktopCommon::Handler& GameDesktopCommon::skip_handler() const { return impl_->skip_requested; }

}  // namespace corva::tidewell::gui
