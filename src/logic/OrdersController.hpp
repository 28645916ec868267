#pragma once

#include <memory>

namespace corva::tidewell::logic {

class Customer;
class Game;
class GameAction;

// Decides what each customer does next. It draws how many orders a customer
// places; while the customer rests at its lounge it waits an idle time and
// then picks, by the level's weights, the kind of building wanted next:
// goods brought to the lounge (and the aquapark and playground) get an order
// at once (a wish the order generator cannot fill waits another idle time),
// other buildings are walked to. It counts the served orders and sends the
// customer away when the planned number is reached, or when it is served
// without a lounge to return to.
class OrdersController {
 public:
  explicit OrdersController(Game* game);
  OrdersController(const OrdersController&) = delete;
  OrdersController& operator=(const OrdersController&) = delete;
  ~OrdersController();

  // Both make an empty record (0 planned) for a customer that has none.
  int served_orders(const std::shared_ptr<Customer>& customer);
  int planned_orders(const std::shared_ptr<Customer>& customer);

  // Turns at most one due wish into an order or a walk.
  void update(float dt);
  void process_actions(const GameAction* actions, int n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
