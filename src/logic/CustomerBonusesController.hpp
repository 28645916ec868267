#pragma once

#include <memory>

#include "logic/BonusController.hpp"

namespace corva::tidewell::logic {

// Turns the bonus that a customer carries into an active bonus when the
// customer heads for a cloakroom; a new one ends the bonus made before it.
class CustomerBonusesController : public BonusController {
 public:
  explicit CustomerBonusesController(BonusManager* manager);
  ~CustomerBonusesController() override;

  // Makes, activates and hands over the bonus of the customer remembered
  // last; the time step is not used.
  void update(float dt) override;
  void on_customer_wants_to_building(const GameAction& action) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
