/*
 * Counts a delay down in update and, when it runs out, tries to play one action on the character,
 * then draws a new random delay. The timer starts at zero, which means stopped, so nothing happens
 * until restart_timer is called. The derived class's wants_fake decides at each attempt whether
 * the action is played.
 */
#include "gui/characters/TimedFakeAnimationController.hpp"

#include <cmath>
#include <utility>

#include "corva/kite/ConfigValue.hpp"
#include "corva/math/random.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float default_min = 3.0f;
constexpr float default_max = 15.0f;

float random_delay(float min, float max) {
  // The finite test is needed because a comparison with NaN is false, so NaN would pass the other
  // checks. Both bounds are replaced together: 5 and 2 become 3 and 15, while 4 and 4 are kept.
  if (!std::isfinite(min) || !std::isfinite(max) || min <= 0.0f || max < min) {
    min = default_min;
    max = default_max;
  }
  return math::random_float(min, max);
}

}  // namespace

TimedFakeAnimationController::TimedFakeAnimationController(SubjectActionController& action_controller,
                                                           const std::shared_ptr<logic::Subject>& subject,
                                                           int fake_action,
                                                           const kite::ConfigValueReadOnly<float>& min,
                                                           const kite::ConfigValueReadOnly<float>& max)
    : SubjectFakeAnimationController(subject),
      action_controller_(action_controller),
      fake_action_(fake_action),
      min_(min),
      max_(max) {}

TimedFakeAnimationController::~TimedFakeAnimationController() = default;

void TimedFakeAnimationController::update(float dt) {
  if (timer_ <= 0.0f) return;
  timer_ -= dt;
  if (timer_ > 0.0f) return;
  if (const auto character = subject(); character && wants_fake(character)) {
    if (starter_)
      starter_(character, fake_action_);
    else
      action_controller_.start_action(character, fake_action_, true, {});
  }
  // Runs after a skipped attempt too, so the next try comes a full delay later; a stop_timer
  // called from the starter is overridden here.
  restart_timer();
}

float TimedFakeAnimationController::timer() const { return timer_; }

void TimedFakeAnimationController::set_starter(Starter starter) { starter_ = std::move(starter); }

void TimedFakeAnimationController::restart_timer() { timer_ = random_delay(min_.value(), max_.value()); }

void TimedFakeAnimationController::stop_timer() { timer_ = 0.0f; }

}  // namespace corva::tidewell::gui
