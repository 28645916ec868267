/*
 * Filters game actions for the missions: each function checks the action's kind before reading its
 * data as that kind's type, and an empty pointer means the action does not count.
 */
#include "logic/mission_actions.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.mission_actions", corva::log_channel_info, 0);

std::shared_ptr<Customer> served_customer_of(const GameAction& action) {
  if (action.kind() != customer_finish_operate) return {};
  const auto& customer = action.data<GameActionCustomerFinishOperate>().customer;
  // Being dissatisfied or scared is each enough to reject the customer.
  if (customer->mood_kind() == mood_dissatisfied || customer->is_scared()) return {};
  return customer;
}

std::shared_ptr<Item> taken_item_of(const GameAction& action) {
  if (action.kind() != customer_took_item) return {};
  return action.data<GameActionCustomerTookItem>().item;
}

}  // namespace corva::tidewell::logic
