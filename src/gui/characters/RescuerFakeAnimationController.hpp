/*
 * Declares the timed trigger of the rescuer's idle action, leaving the timing to the base class
 * and answering only whether the rescuer is ready.
 */
#pragma once

#include <memory>

#include "gui/characters/TimedFakeAnimationController.hpp"

namespace corva::tidewell::logic {
class Rescuer;
}

namespace corva::tidewell::gui {

// A standing rescuer plays its idle action now and then.
class RescuerFakeAnimationController : public TimedFakeAnimationController {
 public:
  RescuerFakeAnimationController(SubjectActionController& action_controller, const std::shared_ptr<logic::Rescuer>& subject);
  ~RescuerFakeAnimationController() override;

  // Game actions have no effect here; the trigger does not react to them.
  void on_game_action(const logic::GameAction&) override {}

 protected:
  bool wants_fake(const std::shared_ptr<logic::Subject>& subject) const override;
};

}  // namespace corva::tidewell::gui
