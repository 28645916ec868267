#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

class SessionControllerBase;

// The control that shows and drives one level on the game screen: it owns
// the level's logic game and every view of it, and tells the game screen of
// the level's outcome through six handlers (each fired only when set). The
// resort desktop and the search desktop derive from it.
class GameDesktopCommon : public kite::Control {
 public:
  using Handler = std::function<void()>;

  GameDesktopCommon(kite::Control& parent, const std::shared_ptr<SessionControllerBase>& session_controller);
  ~GameDesktopCommon() override;

  // One frame: dt is the screen system's time of this frame; nothing runs
  // while the level is paused.
  void update();

  virtual void do_update(float dt) = 0;
  virtual void activate() = 0;
  virtual void deactivate() = 0;
  virtual void start_search_level() = 0;
  virtual void start_level() = 0;
  virtual void stop_level() = 0;
  // Counted: each pause needs its own resume.
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual bool is_paused() const = 0;
  virtual std::shared_ptr<logic::MissionBase> mission() const = 0;

  const std::shared_ptr<SessionControllerBase>& session_controller() const;

  void set_break_handler(Handler handler);
  void set_pause_handler(Handler handler);
  void set_level_complete_handler(Handler handler);
  void set_level_failed_handler(Handler handler);
  void set_restart_handler(Handler handler);
  void set_skip_handler(Handler handler);
  const Handler& break_handler() const;
  const Handler& pause_handler() const;
  const Handler& level_complete_handler() const;
  const Handler& level_failed_handler() const;
  const Handler& restart_handler() const;
  const Handler& skip_handler() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
