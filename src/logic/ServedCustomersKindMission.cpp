/*
 * Passes the kind of each served customer in a batch of actions to count, which TaskListMission
 * provides along with the task list.
 */
#include "logic/ServedCustomersKindMission.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/mission_actions.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ServedCustomersKindMission", corva::log_channel_info, 0);

ServedCustomersKindMission::ServedCustomersKindMission(const MissionTask* tasks, int n)
    : TaskListMission(mission_served_customers_kind, tasks, n,
                      "Attempt to take non-existent served customers kind mission task") {}

ServedCustomersKindMission::~ServedCustomersKindMission() = default;

void ServedCustomersKindMission::process_actions(const GameAction* actions, int n) {
  // An action that yields no customer is skipped; two served customers of one kind in a batch are
  // counted separately.
  for (int i = 0; i < n; ++i)
    if (const auto customer = served_customer_of(actions[i])) count(customer->kind());
}

}  // namespace corva::tidewell::logic
