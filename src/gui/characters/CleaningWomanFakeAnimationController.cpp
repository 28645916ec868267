/*
 * Sets up the timed idle action for the cleaning woman: the base receives the action to play and
 * the two config keys that bound the random time, and wants_fake restricts the action to a time
 * when she is standing.
 */
#include "gui/characters/CleaningWomanFakeAnimationController.hpp"

#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/CleaningWomanAnimationController.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

CleaningWomanFakeAnimationController::CleaningWomanFakeAnimationController(SubjectActionController& action_controller,
    const std::shared_ptr<logic::CleaningWoman>& subject)
    : TimedFakeAnimationController(action_controller, subject, cleaning_woman_action_fake,
                                   logic::config_keys::game_cleaning_woman_fake_animation_random_time_min,
                                   logic::config_keys::game_cleaning_woman_fake_animation_random_time_max) {
  // Runs after the base has received its two time limits.
  restart_timer();
}

CleaningWomanFakeAnimationController::~CleaningWomanFakeAnimationController() = default;

bool CleaningWomanFakeAnimationController::wants_fake(const std::shared_ptr<logic::Subject>& subject) const {
  // 0 is cleaning_woman_action_stand, so while she moves, cleans or already plays her idle action
  // (3) the answer is false.
  return cleaning_woman_animation_controller(subject)->action() == 0;
}

}  // namespace corva::tidewell::gui
