/*
 * Keeps the per-character state that moves and animates a character, and passes each step on to
 * its controllers. The speed and the frozen flag live here rather than in a controller, so they
 * outlast a change of trajectory controller. The free functions at the end reach the controllers
 * through the property and give null when the object lacks the property or no controller was set.
 */
#include "gui/controllers/SubjectCommonProperty.hpp"

#include <utility>

#include "gui/characters/SubjectFakeAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

struct SubjectCommonProperty::Impl {
  std::shared_ptr<SubjectTrajectoryControllerBase> trajectory_controller;
  std::shared_ptr<SubjectAnimationControllerBase> animation_controller;
  // Weak, so the property does not keep the renderer alive; lock it before use.
  std::weak_ptr<SubjectRenderer> renderer;
  std::shared_ptr<SubjectFakeAnimationController> fake_animation_controller;
  float speed = 0.0f;
  bool frozen = false;
};

SubjectCommonProperty::SubjectCommonProperty() : impl_(std::make_unique<Impl>()) {}
SubjectCommonProperty::~SubjectCommonProperty() = default;

void SubjectCommonProperty::update(float dt) {
  // Local copies: an arrival or idle callback may replace the controllers
  // while they run.
  const auto trajectory = impl_->trajectory_controller;
  // While frozen the trajectory gets no time at all, so the held seconds are not caught up later:
  // after a 2 second hold it goes on with the next dt alone.
  if (trajectory && !impl_->frozen) trajectory->update(dt);
  // Read only after the trajectory has run, so an idle player set by an arrival callback is the
  // one updated in this same step.
  const auto fake = impl_->fake_animation_controller;
  if (fake) fake->update(dt);
}

void SubjectCommonProperty::set_trajectory_controller(std::shared_ptr<SubjectTrajectoryControllerBase> controller) {
  impl_->trajectory_controller = std::move(controller);
  // Null is allowed and detaches the movement; the stored speed waits for the next controller.
  if (!impl_->trajectory_controller) return;
  impl_->trajectory_controller->set_speed(impl_->speed);
  impl_->trajectory_controller->stop();
}

const std::shared_ptr<SubjectTrajectoryControllerBase>& SubjectCommonProperty::trajectory_controller() const {
  return impl_->trajectory_controller;
}

void SubjectCommonProperty::set_animation_controller(std::shared_ptr<SubjectAnimationControllerBase> controller) {
  impl_->animation_controller = std::move(controller);
}

const std::shared_ptr<SubjectAnimationControllerBase>& SubjectCommonProperty::animation_controller() const {
  return impl_->animation_controller;
}

void SubjectCommonProperty::set_renderer(std::weak_ptr<SubjectRenderer> renderer) {
  impl_->renderer = std::move(renderer);
}

const std::weak_ptr<SubjectRenderer>& SubjectCommonProperty::renderer() const { return impl_->renderer; }

void SubjectCommonProperty::set_fake_animation_controller(std::shared_ptr<SubjectFakeAnimationController> controller) {
  impl_->fake_animation_controller = std::move(controller);
}

const std::shared_ptr<SubjectFakeAnimationController>& SubjectCommonProperty::fake_animation_controller() const {
  return impl_->fake_animation_controller;
}

void SubjectCommonProperty::set_speed(float speed) {
  // Stored even without a controller: a speed of 80 set first is handed over when
  // set_trajectory_controller runs.
  impl_->speed = speed;
  if (impl_->trajectory_controller) impl_->trajectory_controller->set_speed(speed);
}

float SubjectCommonProperty::speed() const { return impl_->speed; }

// A plain flag, not a count: after two freezes a single unfreeze lets the character move again.
void SubjectCommonProperty::freeze() { impl_->frozen = true; }
void SubjectCommonProperty::unfreeze() { impl_->frozen = false; }
bool SubjectCommonProperty::is_frozen() const { return impl_->frozen; }

std::shared_ptr<SubjectCommonProperty> add_subject_common_property(const std::shared_ptr<logic::Subject>& subject) {
  return logic::add_property<SubjectCommonProperty>(subject);
}

std::shared_ptr<SubjectCommonProperty> subject_common_property(const logic::Obj& object) {
  return logic::property<SubjectCommonProperty>(object);
}

std::shared_ptr<SubjectTrajectoryControllerBase> subject_trajectory_controller(const logic::Obj& subject) {
  const auto property = subject_common_property(subject);
  return property ? property->trajectory_controller() : nullptr;
}

std::shared_ptr<SubjectAnimationControllerBase> subject_animation_controller(const logic::Obj& subject) {
  const auto property = subject_common_property(subject);
  return property ? property->animation_controller() : nullptr;
}

}  // namespace corva::tidewell::gui
