#pragma once

#include <memory>

#include "logic/CountMission.hpp"
#include "logic/CustomerKind.hpp"

namespace corva::tidewell::logic {

// Serve a number of customers of one kind, with no upper limit.
class ServedCustomerKindMission : public CountMission {
 public:
  // The level data passes the kind as read, -1 for none.
  ServedCustomerKindMission(int customer_kind, unsigned target);
  ~ServedCustomerKindMission() override;

  void process_actions(const GameAction* actions, int n) override;

  CustomerKind customer_kind() const;
  unsigned served() const { return count(); }

 private:
  CustomerKind customer_kind_;
};

}  // namespace corva::tidewell::logic
