#pragma once

#include <map>
#include <memory>
#include <string>

#include "corva/type_name.hpp"

namespace corva::tidewell::core {
class Profiles;
}

namespace corva::tidewell::gui {

class ScreenSystem;
class SessionControllerBase;

// Makes and keeps the session controllers of the screen system, one per
// controller class, keyed by the class's registered type name.
class SessionControllerRegistry {
 public:
  SessionControllerRegistry(ScreenSystem& screen_system, core::Profiles& profiles);

  // Empty when no controller of the class was made.
  template <class Controller>
  std::shared_ptr<SessionControllerBase> find() const {
    const auto found = controllers_.find(type_name<Controller>());
    return found != controllers_.end() ? found->second : nullptr;
  }
  // The stored controller of the class, else a new one made with the
  // screen system and the profiles, stored and returned.
  template <class Controller>
  std::shared_ptr<SessionControllerBase> create() {
    auto& stored = controllers_[type_name<Controller>()];
    if (!stored) stored = std::make_shared<Controller>(screen_system_, profiles_);
    return stored;
  }
  void clear() { controllers_.clear(); }

 private:
  ScreenSystem& screen_system_;
  core::Profiles& profiles_;
  std::map<std::string, std::shared_ptr<SessionControllerBase>> controllers_;
};

}  // namespace corva::tidewell::gui
