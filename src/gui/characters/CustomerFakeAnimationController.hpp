#pragma once

#include <memory>

#include "gui/characters/TimedFakeAnimationController.hpp"

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// A customer lying in a lounge plays its idle action now and then. The timer
// starts when the customer visits a lounge and stops when any customer
// leaves any building.
class CustomerFakeAnimationController : public TimedFakeAnimationController {
 public:
  CustomerFakeAnimationController(SubjectActionController& action_controller,
                                  const std::shared_ptr<logic::Customer>& customer);
  ~CustomerFakeAnimationController() override;

  void on_game_action(const logic::GameAction& action) override;

 protected:
  bool wants_fake(const std::shared_ptr<logic::Subject>& subject) const override;
};

}  // namespace corva::tidewell::gui
