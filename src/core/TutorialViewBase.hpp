#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::core {

// What the tutorial manager needs of the interface's tutorial viewer: showing
// an action's balloon, hiding it, and hearing when the player closed one.
class TutorialViewBase {
 public:
  using SelfCloseCallback = std::function<void()>;

  virtual ~TutorialViewBase() = default;

  // Hides everything shown.
  virtual void reset() = 0;
  // Advances the shown balloons.
  virtual void update(float seconds) = 0;
  virtual bool show_at(const std::string& action_id, const math::Point2<int>& screen_point) = 0;
  // Attached to the object (a customer, say), following it.
  virtual bool show_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) = 0;
  // Where the action's own layout puts it.
  virtual bool show(const std::string& action_id) = 0;
  virtual void hide(const std::string& action_id) = 0;
  virtual bool is_shown(const std::string& action_id) = 0;
  // The view holds the shown action back for now, out of sight (something
  // else speaks to the player there): its lifetime waits with it.
  virtual bool is_waiting(const std::string& /*action_id*/) { return false; }

  // Installed by the tutorial manager; an empty callback uninstalls it.
  void set_self_close_callback(SelfCloseCallback callback) { self_close_callback_ = std::move(callback); }

 protected:
  // The viewer calls this when the player closed a shown action himself.
  void self_close() {
    if (self_close_callback_) self_close_callback_();
  }

 private:
  SelfCloseCallback self_close_callback_;
};

}  // namespace corva::tidewell::core
