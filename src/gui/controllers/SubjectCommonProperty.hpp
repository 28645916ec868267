#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Obj;
class Subject;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class SubjectAnimationControllerBase;
class SubjectFakeAnimationController;
class SubjectRenderer;
class SubjectTrajectoryControllerBase;

// What the interface keeps of a moving character: how it moves, how it is
// drawn, its idle animation player, its speed and whether a timed action
// holds it in place. Each simulation step moves it (unless frozen) and runs
// its idle player. Game thread only.
class SubjectCommonProperty : public logic::ObjProperty {
 public:
  SubjectCommonProperty();
  ~SubjectCommonProperty() override;

  // Moves the character unless it is frozen, then runs its idle player.
  void update(float dt) override;

  // Gives the controller the stored speed and stops it, so that it starts
  // without targets.
  void set_trajectory_controller(std::shared_ptr<SubjectTrajectoryControllerBase> controller);
  const std::shared_ptr<SubjectTrajectoryControllerBase>& trajectory_controller() const;
  void set_animation_controller(std::shared_ptr<SubjectAnimationControllerBase> controller);
  const std::shared_ptr<SubjectAnimationControllerBase>& animation_controller() const;
  void set_renderer(std::weak_ptr<SubjectRenderer> renderer);
  const std::weak_ptr<SubjectRenderer>& renderer() const;
  void set_fake_animation_controller(std::shared_ptr<SubjectFakeAnimationController> controller);
  const std::shared_ptr<SubjectFakeAnimationController>& fake_animation_controller() const;

  // Passed on to the trajectory controller, now and whenever one is set.
  void set_speed(float speed);
  float speed() const;

  // A frozen character stands still; its animation and idle player go on.
  void freeze();
  void unfreeze();
  bool is_frozen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::shared_ptr<SubjectCommonProperty> add_subject_common_property(const std::shared_ptr<logic::Subject>& subject);
// Empty when the object has none.
std::shared_ptr<SubjectCommonProperty> subject_common_property(const logic::Obj& object);
// The controllers of a character that has the property; empty without it.
std::shared_ptr<SubjectTrajectoryControllerBase> subject_trajectory_controller(const logic::Obj& subject);
std::shared_ptr<SubjectAnimationControllerBase> subject_animation_controller(const logic::Obj& subject);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::SubjectCommonProperty, "class corva::tidewell::gui::SubjectCommonProperty");
