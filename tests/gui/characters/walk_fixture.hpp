#pragma once

#include <memory>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Subject.hpp"

namespace character_test {

// A walk whose state the test sets: whether it moves and which way it faces.
class ScriptedWalk : public corva::tidewell::gui::SubjectTrajectoryControllerBase {
 public:
  // Gives the character its common property with this walk; the walk must
  // outlive the character's use.
  template <class Character>
  std::shared_ptr<Character> put_on(std::shared_ptr<Character> character) {
    subject_ = character;
    property = corva::tidewell::gui::add_subject_common_property(character);
    property->set_trajectory_controller(
        std::shared_ptr<ScriptedWalk>(std::shared_ptr<ScriptedWalk>(), this));  // not owned
    return character;
  }

  // The character's animation controller holds the character, whose property
  // holds the controller: the game breaks that ring when its level ends by
  // clearing every object's properties, and so does the walk.
  ~ScriptedWalk() override {
    if (const auto character = subject_.lock()) character->clear_properties();
  }

  std::weak_ptr<corva::tidewell::logic::Subject> subject() const override { return subject_; }
  void move_to(const Point&, bool, ArrivalCallback) override {}
  void move_to(const Point&, ArrivalCallback) override {}
  bool targets_empty() const override { return true; }
  void update(float) override {}
  bool is_stopped() const override { return !moving; }
  bool is_moving() const override { return moving; }
  int direction() const override { return facing; }
  corva::math::Point2<float> position() const override { return {}; }

  bool moving = false;
  int facing = -1;
  std::shared_ptr<corva::tidewell::gui::SubjectCommonProperty> property;

 private:
  std::weak_ptr<corva::tidewell::logic::Subject> subject_;
};

}  // namespace character_test
