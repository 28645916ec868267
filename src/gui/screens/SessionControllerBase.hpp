#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace corva::tidewell::core {
class Profiles;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

class BasicScreen;
class ScreenSystem;
class SessionControllerBase_Impl_;
struct ChangerScreenContext;

// The one road between screens: screens push other screens only through
// the controller, which remembers every screen it pushed until the screen
// has left the stack, so that a screen can ask whether another is still
// beneath it. It also carries the session's per-frame update and the shared
// change-screen animation.
class SessionControllerBase {
 public:
  virtual ~SessionControllerBase();
  SessionControllerBase(const SessionControllerBase&) = delete;
  SessionControllerBase& operator=(const SessionControllerBase&) = delete;

  // Run once, by the screen system's first update.
  virtual void start() = 0;

  core::Session& session() const;
  ScreenSystem& screen_system() const;
  core::Profiles& profiles() const;

  void change_screen(const std::shared_ptr<BasicScreen>& screen);
  void show_modal(const std::shared_ptr<BasicScreen>& screen);
  // Whether a screen pushed through this controller, not yet pruned, has the id.
  bool has_screen(const std::string& id) const;

  const std::shared_ptr<ChangerScreenContext>& change_screen_context() const;
  void set_change_screen_context(std::shared_ptr<ChangerScreenContext> context);

  // A screen left the stack: the list is pruned at the next update.
  void on_screen_detached();
  // The hook, then the pruning of detached screens, then the session, then
  // what the player is still to be told about the saved files.
  void update(std::uint64_t milliseconds);
  // Forgets every pushed screen.
  void stop();

 protected:
  explicit SessionControllerBase(std::unique_ptr<SessionControllerBase_Impl_> impl);
  // At the start of every update.
  virtual void on_update() {}
  SessionControllerBase_Impl_& base_impl() const { return *impl_; }

 private:
  std::unique_ptr<SessionControllerBase_Impl_> impl_;
};

}  // namespace corva::tidewell::gui
