/*
 * Sets up the timed idle action for the robot: the base receives the action to play and the two
 * config keys that bound the random time, and wants_fake restricts the action to a robot that is
 * standing.
 */
#include "gui/characters/CleaningRobotFakeAnimationController.hpp"

#include "gui/characters/CleaningRobotAnimationActionId.hpp"
#include "gui/characters/CleaningRobotAnimationController.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

CleaningRobotFakeAnimationController::CleaningRobotFakeAnimationController(SubjectActionController& action_controller,
    const std::shared_ptr<logic::CleaningRobot>& subject)
    : TimedFakeAnimationController(action_controller, subject, cleaning_robot_action_fake,
                                   logic::config_keys::game_cleaning_robot_fake_animation_random_time_min,
                                   logic::config_keys::game_cleaning_robot_fake_animation_random_time_max) {
  // Runs after the base has received its two time limits.
  restart_timer();
}

CleaningRobotFakeAnimationController::~CleaningRobotFakeAnimationController() = default;

bool CleaningRobotFakeAnimationController::wants_fake(const std::shared_ptr<logic::Subject>& subject) const {
  // 0 is cleaning_robot_action_stand, so a robot that moves, cleans or already plays its idle
  // action (3) gives false.
  return cleaning_robot_animation_controller(subject)->action() == 0;
}

}  // namespace corva::tidewell::gui
