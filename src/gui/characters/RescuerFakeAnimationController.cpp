/*
 * Lets a standing rescuer play its idle action. The base class is given the action to play and the
 * two config keys that bound the random wait; wants_fake looks at the action the rescuer's picture
 * shows.
 */
#include "gui/characters/RescuerFakeAnimationController.hpp"

#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "logic/Rescuer.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

RescuerFakeAnimationController::RescuerFakeAnimationController(SubjectActionController& action_controller,
    const std::shared_ptr<logic::Rescuer>& subject)
    : TimedFakeAnimationController(action_controller, subject, rescuer_action_fake,
                                   logic::config_keys::game_rescuer_fake_animation_random_time_min,
                                   logic::config_keys::game_rescuer_fake_animation_random_time_max) {
  restart_timer();
}

RescuerFakeAnimationController::~RescuerFakeAnimationController() = default;

bool RescuerFakeAnimationController::wants_fake(const std::shared_ptr<logic::Subject>& subject) const {
  // 0 is rescuer_action_stand, so a throw (1) or a fake (2) already showing gives false.
  return rescuer_animation_controller(subject)->action() == 0;
}

}  // namespace corva::tidewell::gui
