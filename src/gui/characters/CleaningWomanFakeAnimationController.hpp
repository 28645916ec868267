#pragma once

#include <memory>

#include "gui/characters/TimedFakeAnimationController.hpp"

namespace corva::tidewell::logic {
class CleaningWoman;
}

namespace corva::tidewell::gui {

// A standing cleaning woman plays her idle action now and then.
class CleaningWomanFakeAnimationController : public TimedFakeAnimationController {
 public:
  CleaningWomanFakeAnimationController(SubjectActionController& action_controller, const std::shared_ptr<logic::CleaningWoman>& subject);
  ~CleaningWomanFakeAnimationController() override;

  void on_game_action(const logic::GameAction&) override {}

 protected:
  bool wants_fake(const std::shared_ptr<logic::Subject>& subject) const override;
};

}  // namespace corva::tidewell::gui
