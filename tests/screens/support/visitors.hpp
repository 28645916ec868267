/*
 * Collects arriving customers and counts served ones from the game actions passed to it, for tests
 * to read directly.
 */
#pragma once

#include <memory>
#include <vector>

#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"

namespace screens_test {

// Every customer that comes to a level, and how many were served.
class Visitors : public corva::tidewell::logic::GameActionListener {
 public:
  void on_game_action(const corva::tidewell::logic::GameAction& action) override {
    namespace logic = corva::tidewell::logic;
    // An appearance without a payload adds nobody.
    if (action.kind() == logic::customer_appeared && action.payload())
      customers.push_back(action.data<logic::GameActionCustomerAppeared>().customer);
    if (action.kind() == logic::customer_served) ++served;
  }
  bool is_finished() override { return false; }

  // In order of appearance; the shared pointers keep customers alive after the game lets them go.
  std::vector<std::shared_ptr<corva::tidewell::logic::Customer>> customers;
  int served = 0;
};

}  // namespace screens_test
