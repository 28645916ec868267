/*
 * Completes the shared cleaner controller for the robot with the name "cleaning-robot", the
 * robot's spot ids and a checked way from a logic object to its controller.
 */
#include "gui/characters/CleaningRobotAnimationController.hpp"

#include "corva/LogChannel.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/CleaningRobot.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.CleaningRobotAnimationController", log_channel_warning, 0);

}  // namespace

CleaningRobotAnimationController::CleaningRobotAnimationController(
    std::shared_ptr<logic::CleaningRobot> cleaning_robot)
    : CleanerAnimationController(std::move(cleaning_robot), "cleaning-robot", channel) {
  // Called here and not in the base constructor, because the spots take their ids from this
  // class's spot_id, and a virtual call made during base construction would not reach it.
  add_cleaner_spots();
}

CleaningRobotAnimationController::~CleaningRobotAnimationController() = default;

std::string CleaningRobotAnimationController::spot_id(int action, int direction) const {
  // The base handles actions and directions as plain ints; they become enum values again here.
  return cleaning_robot_spot_id(static_cast<CleaningRobotAnimationActionId>(action),
                                static_cast<SubjectAnimationDirectionId>(direction));
}

std::shared_ptr<CleaningRobotAnimationController> cleaning_robot_animation_controller(
    const std::shared_ptr<logic::Obj>& object) {
  return animation_controller_as<CleaningRobotAnimationController>(
      object, "Invalid cast of the cleaning_robot animation controller", CORVA_HERE);
}

}  // namespace corva::tidewell::gui
