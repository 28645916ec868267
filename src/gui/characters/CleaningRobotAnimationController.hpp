/*
 * Narrows the shared cleaner controller to the robot and declares the lookup that leads from a
 * logic object to that controller.
 */
#pragma once

#include <memory>

#include "gui/characters/CleanerAnimationController.hpp"

namespace corva::tidewell::logic {
class CleaningRobot;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The cleaning robot's pictures, loaded from the "cleaning-robot" files.
class CleaningRobotAnimationController : public CleanerAnimationController {
 public:
  explicit CleaningRobotAnimationController(std::shared_ptr<logic::CleaningRobot> cleaning_robot);
  ~CleaningRobotAnimationController() override;

 protected:
  // Takes the base's int action and direction; the action is read as a
  // CleaningRobotAnimationActionId.
  std::string spot_id(int action, int direction) const override;
};

// A controller of another type is treated as an invalid cast.
std::shared_ptr<CleaningRobotAnimationController> cleaning_robot_animation_controller(
    const std::shared_ptr<logic::Obj>& object);

}  // namespace corva::tidewell::gui
