/*
 * Counts served customers of a single kind. Each action goes through served_customer_of, and the
 * customer it yields adds one when its kind equals the one given at construction.
 */
#include "logic/ServedCustomerKindMission.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/mission_actions.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ServedCustomerKindMission", corva::log_channel_info, 0);

// The cast has no range check, so a number that names no kind is not rejected here.
ServedCustomerKindMission::ServedCustomerKindMission(int customer_kind, unsigned target)
    : CountMission(mission_served_customer_kind, target), customer_kind_(static_cast<CustomerKind>(customer_kind)) {}

ServedCustomerKindMission::~ServedCustomerKindMission() = default;

void ServedCustomerKindMission::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) {
    const auto customer = served_customer_of(actions[i]);
    if (customer && customer->kind() == customer_kind_) add_one();
  }
}

CustomerKind ServedCustomerKindMission::customer_kind() const { return customer_kind_; }

}  // namespace corva::tidewell::logic
