#pragma once

#include <memory>
#include <vector>

namespace corva::tidewell::core {
class Profiles;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

class BasicScreen;
class ScreenSystem;
struct ChangerScreenContext;

// The state every session controller shares; a derived controller's own
// state derives from it.
class SessionControllerBase_Impl_ {
 public:
  SessionControllerBase_Impl_(ScreenSystem& screen_system, core::Profiles& profiles)
      : screen_system(screen_system), profiles(profiles) {}
  virtual ~SessionControllerBase_Impl_() = default;

  ScreenSystem& screen_system;
  core::Profiles& profiles;
  core::Session* session = nullptr;  // set by the derived controller
  std::vector<std::shared_ptr<BasicScreen>> pushed_screens;
  std::shared_ptr<ChangerScreenContext> change_screen_context;
  bool prune_pending = false;
};

}  // namespace corva::tidewell::gui
