#pragma once

#include <memory>

#include "gui/characters/TimedFakeAnimationController.hpp"

namespace corva::tidewell::logic {
class CleaningRobot;
}

namespace corva::tidewell::gui {

// A standing cleaning robot plays its idle action now and then.
class CleaningRobotFakeAnimationController : public TimedFakeAnimationController {
 public:
  CleaningRobotFakeAnimationController(SubjectActionController& action_controller, const std::shared_ptr<logic::CleaningRobot>& subject);
  ~CleaningRobotFakeAnimationController() override;

  void on_game_action(const logic::GameAction&) override {}

 protected:
  bool wants_fake(const std::shared_ptr<logic::Subject>& subject) const override;
};

}  // namespace corva::tidewell::gui
