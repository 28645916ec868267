#pragma once

#include <memory>

namespace corva::tidewell::logic {

class Customer;
class GameAction;
class Item;

// What the missions read from game actions.

// The customer of a customer_finish_operate whose stay counts as served
// (neither dissatisfied nor scared); empty for every other action.
std::shared_ptr<Customer> served_customer_of(const GameAction& action);

// The item of a customer_took_item; empty for every other action.
std::shared_ptr<Item> taken_item_of(const GameAction& action);

}  // namespace corva::tidewell::logic
