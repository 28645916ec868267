#pragma once

#include "logic/CountMission.hpp"

namespace corva::tidewell::logic {

// Serve a number of customers: every customer that ends its stay neither
// dissatisfied nor scared counts, with no upper limit.
class ServedCustomersMission : public CountMission {
 public:
  explicit ServedCustomersMission(unsigned target);
  ~ServedCustomersMission() override;

  void process_actions(const GameAction* actions, int n) override;

  unsigned served() const { return count(); }
};

}  // namespace corva::tidewell::logic
