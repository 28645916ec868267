#pragma once

#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Building;
class Customer;
class CustomerOrder;
class Game;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Decides what a customer orders: one item of the building's offer. At a
// lounge the item is drawn at random, never asking to open an open umbrella
// or to close a closed one, and never to open it for the customer's last
// order; at other buildings the first order at a building name is random and
// the next ones take the name's offer in turn. The game's order callback;
// as a listener it follows the lounges' umbrellas and stops at game over.
class OrderGenerator : public logic::GameActionListener {
 public:
  // Neither is owned; both must outlive the generator.
  OrderGenerator(logic::Game& game, core::Session& session);
  ~OrderGenerator() override;
  OrderGenerator(const OrderGenerator&) = delete;
  OrderGenerator& operator=(const OrderGenerator&) = delete;

  // Replaces the order by one request for the chosen item and returns 1; 0,
  // the order untouched, after game over or when the building offers
  // nothing to choose. Raises "Umbrella invariant failed." for a building
  // that is no lounge but offers the umbrella item that its state forbids.
  int generate_orders(const std::shared_ptr<logic::Customer>& customer,
                      const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order);

  void on_game_action(const logic::GameAction& action) override;
  // Never: the generator lives as long as the level view.
  bool is_finished() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
