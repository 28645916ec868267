/*
 * Plays one animation action on a character for a set time and then gives its animation back. Each
 * start goes through start_timed_action, which asks the SpecialActionTable for a hold and, once
 * that is granted, sets the action on the animation controller. Time passes only through update,
 * which advances the table; when a hold ends, the table calls back into finish, which restores the
 * animation and then tells the caller.
 */
#include "gui/controllers/SubjectActionController.hpp"

#include <utility>

#include "corva/LogChannel.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/SpecialActionTable.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

// "No action": at the end the action is derived from the character again.
constexpr int reset_action = -1;

std::shared_ptr<SubjectAnimationControllerBase> animation_controller_of(const std::weak_ptr<logic::Subject>& subject) {
  const auto alive = subject.lock();
  return alive ? subject_animation_controller(*alive) : nullptr;
}

}  // namespace

struct SubjectActionController::Impl {
  logic::Game* game;
  SpecialActionTable actions{};

  // Reached from the table when a hold ends, by time or by being stopped. The subject may be gone
  // by then; the animation step is skipped but the callback still runs.
  static void finish(const std::weak_ptr<logic::Subject>& subject, int restore, const Callback& callback) {
    corva::info_channel << "Unfreeze " << restore << std::endl;
    if (const auto animation = animation_controller_of(subject)) {
      if (restore == reset_action) {
        animation->reset_action();
      } else {
        animation->set_action(restore);
      }
    }
    // Comes last so that an action started by the callback is not wiped by the reset above.
    if (callback) callback();
  }

  void start_timed_action(const std::shared_ptr<logic::Subject>& subject, int action, int restore, float duration,
                          bool interruptible, Callback callback) {
    if (!subject) return;
    // A refused hold drops the callback with it and leaves the animation untouched.
    const bool started = actions.start_hold(
        subject, duration, interruptible,
        [restore, callback = std::move(callback)](const std::weak_ptr<logic::Subject>& held) {
          finish(held, restore, callback);
        });
    if (!started) return;
    // Set only after start_hold, because making room may finish the previous action, and that
    // finish resets the animation; set earlier, the new action would be lost.
    if (const auto animation = subject_animation_controller(*subject)) animation->set_action(action);
    corva::info_channel << "Freeze " << action << std::endl;
  }
};

SubjectActionController::SubjectActionController(logic::Game* game) : impl_(new Impl{game}) {}

SubjectActionController::~SubjectActionController() = default;

void SubjectActionController::update(float dt) { impl_->actions.update(dt); }

bool SubjectActionController::has_action(const std::shared_ptr<logic::Subject>& subject) const {
  return subject && impl_->actions.has(*subject);
}

bool SubjectActionController::is_interruptible(const std::shared_ptr<logic::Subject>& subject) const {
  return subject && impl_->actions.is_interruptible(*subject);
}

std::shared_ptr<const SubjectSpecialActionControllerBase> SubjectActionController::running_action(
    const std::shared_ptr<logic::Subject>& subject) const {
  return subject ? impl_->actions.controller_of(*subject) : nullptr;
}

void SubjectActionController::remove_action(const std::shared_ptr<logic::Subject>& subject) {
  if (subject) impl_->actions.remove(*subject);
}

void SubjectActionController::start_action(const std::shared_ptr<logic::Subject>& subject, int action,
                                           bool interruptible, Callback callback) {
  // A null subject gives no animation here and is turned away in start_timed_action.
  const auto animation = subject ? subject_animation_controller(*subject) : nullptr;
  // Without an animation there is nothing to play: the hold ends at once.
  const float one_play = animation ? animation->play_time(action, animation->direction()) : 0.0f;
  impl_->start_timed_action(subject, action, reset_action, one_play, interruptible, std::move(callback));
}

void SubjectActionController::start_action_for(const std::shared_ptr<logic::Subject>& subject, int action,
                                               float duration, bool interruptible, Callback callback) {
  impl_->start_timed_action(subject, action, reset_action, duration, interruptible, std::move(callback));
}

}  // namespace corva::tidewell::gui
