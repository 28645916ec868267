#pragma once

#include <memory>
#include <vector>

#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/GameParameters.hpp"

namespace corva::tidewell::logic {

class Building;
class Customer;
class Game;
class GameAction;

// Where every customer of the level is: the line of customers without a
// lounge, the lounge each one holds, who walks to (follows) and who is at
// (visits) each building, and who is in a special action of the interface
// whose end counts as service. It follows the game actions of each frame;
// the interface calls it when the player seats a customer and when a
// customer reaches or leaves a building.
class CustomerRouter {
 public:
  explicit CustomerRouter(Game* game);
  CustomerRouter(const CustomerRouter&) = delete;
  CustomerRouter& operator=(const CustomerRouter&) = delete;
  ~CustomerRouter();

  // The fixed, process-wide table of which customer kinds may use which
  // building kinds (cloakroom to tower); made at first use.
  static const CustomerBuildingCompatibility& customer_building_compatibility();
  // False for a pair outside the table (food-influence and robot buildings).
  static bool can_use_building(CustomerKind customer_kind, BuildingKind building_kind);
  // False for an empty customer or one outside a game.
  static bool can_customer_use_building(const std::shared_ptr<Customer>& customer, BuildingKind building_kind);

  // Seats a waiting customer (the player clicked it) at the first free
  // lounge and sends it to a free cloakroom when there is one.
  void welcome_customer(const std::shared_ptr<Customer>& customer);
  // The customer has reached the building.
  void visit_building(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building);
  // The customer leaves the building it visits.
  void leave_building(const std::shared_ptr<Customer>& customer);

  void begin_special_action(const std::shared_ptr<Customer>& customer);
  bool in_special_action(const std::shared_ptr<Customer>& customer) const;
  // The special action's end serves the customer.
  void finish_special_action(const std::shared_ptr<Customer>& customer);

  // Empty when the customer visits no building.
  std::shared_ptr<Building> visited_building(const std::shared_ptr<Customer>& customer) const;
  // Empty when the customer walks to no building.
  std::shared_ptr<Building> followed_building(const std::shared_ptr<Customer>& customer) const;
  // Empty when the customer holds no lounge.
  std::shared_ptr<Building> lounge_of(const std::shared_ptr<Customer>& customer) const;
  // Empty when the lounge is unoccupied or unknown.
  std::shared_ptr<Customer> occupant_of(const std::shared_ptr<Building>& lounge) const;
  // A lounge is free when it is ready and unoccupied.
  bool has_free_lounge() const;
  void free_lounges(std::vector<std::shared_ptr<Building>>& out) const;
  void unavailable_lounges(std::vector<std::shared_ptr<Building>>& out) const;

  // 0 for a building the router does not know.
  int visitors_count(const std::shared_ptr<Building>& building) const;
  int followers_count(const std::shared_ptr<Building>& building) const;
  int visitors_of_kind_count(BuildingKind kind) const;
  int followers_of_kind_count(BuildingKind kind) const;
  // The visitors of buildings of kinds cloakroom to tower, by kind, whose
  // order still has an unserved request.
  void visitors_with_orders(std::vector<std::shared_ptr<Customer>>& out) const;
  // Copies the first min(n, length) customers of the line; returns how many.
  int waiting_line(std::shared_ptr<Customer>* out, int n) const;

  // Frees the lounges of the customers that wanted to leave.
  void update(float dt);
  void process_actions(const GameAction* actions, int n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
