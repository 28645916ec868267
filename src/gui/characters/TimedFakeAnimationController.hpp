#pragma once

#include <functional>
#include <memory>

#include "gui/characters/SubjectFakeAnimationController.hpp"

namespace corva::kite {
template <typename T>
class ConfigValueReadOnly;
}

namespace corva::tidewell::gui {

class SubjectActionController;

// What the idle animation controllers share: a timer that, when it runs out,
// has the action controller play the idle action once if the character is in
// the right state, then starts again with a random delay between two
// configuration values. A timer of 0 or less is stopped. A delay pair that
// is not positive and ordered (min > 0, max >= min) is replaced by the
// defaults, 3 to 15 seconds, so the idle animation never stops for good or
// fires every step.
class TimedFakeAnimationController : public SubjectFakeAnimationController {
 public:
  ~TimedFakeAnimationController() override;

  // Plays the idle action on the character in place of the action
  // controller: a customer's actions run in the customer action controller,
  // which shows its lying pose again afterwards.
  using Starter = std::function<void(const std::shared_ptr<logic::Subject>& subject, int action)>;

  void update(float dt) override;
  // Seconds left until the next attempt; 0 or less while stopped.
  float timer() const;
  // An empty starter gives the play back to the action controller.
  void set_starter(Starter starter);

 protected:
  // action_controller outlives the controller; fake_action is the
  // character's idle action; min and max are the delay's configuration values.
  TimedFakeAnimationController(SubjectActionController& action_controller,
                               const std::shared_ptr<logic::Subject>& subject, int fake_action,
                               const kite::ConfigValueReadOnly<float>& min,
                               const kite::ConfigValueReadOnly<float>& max);

  // Whether the character is in the state to play the idle action now.
  virtual bool wants_fake(const std::shared_ptr<logic::Subject>& subject) const = 0;

  void restart_timer();
  void stop_timer();

 private:
  SubjectActionController& action_controller_;
  Starter starter_;
  int fake_action_;
  const kite::ConfigValueReadOnly<float>& min_;
  const kite::ConfigValueReadOnly<float>& max_;
  float timer_ = 0.0f;
};

}  // namespace corva::tidewell::gui
