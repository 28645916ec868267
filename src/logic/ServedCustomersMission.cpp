/*
 * Adds one for each action in a batch from which served_customer_of yields a customer. The
 * customer's kind plays no part, so only the presence of the pointer is tested.
 */
#include "logic/ServedCustomersMission.hpp"

#include "corva/LogChannel.hpp"
#include "logic/GameAction.hpp"
#include "logic/mission_actions.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ServedCustomersMission", corva::log_channel_info, 0);

ServedCustomersMission::ServedCustomersMission(unsigned target) : CountMission(mission_served_customers, target) {}

ServedCustomersMission::~ServedCustomersMission() = default;

void ServedCustomersMission::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i)
    if (served_customer_of(actions[i])) add_one();
}

}  // namespace corva::tidewell::logic
