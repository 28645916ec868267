#pragma once

#include <memory>

#include "logic/CustomerKind.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::logic {

class Building;
class CustomerOrder;
class CustomerWavesManager;
class ItemSystem;
class SharkBonus;

// A guest of the resort. Its patience runs down while part of its order is
// unserved, and its mood follows the patience; it takes or rejects the items
// the seller offers, reacts to the shark and the mood bonuses, and decides to
// leave. Walking and animation are the interface's: every change is queued as
// a game action, so a customer must be owned by a shared pointer before it
// queues any.
class Customer : public Subject, public std::enable_shared_from_this<Customer> {
 public:
  explicit Customer(CustomerKind kind);
  ~Customer() override;

  CustomerKind kind() const;
  // Read and changed in place by the router, the orders controller and the
  // interface.
  CustomerOrder& order();
  const CustomerOrder& order() const;

  // Full patience in seconds; 0 raises "Attempt to set zero waiting time".
  void set_waiting_time(float seconds);
  // 0 with full patience, 1 with none left.
  float mood_level() const;
  // The mood level placed among the level's mood thresholds.
  CustomerMoodKind mood_kind() const;

  // Set by the interface once the customer has walked off the level.
  bool has_left() const;
  void set_left();
  // The manager whose beach the customer is on, told of set_left (null: none).
  void report_departure_to(CustomerWavesManager* manager);

  bool is_scared() const;
  // The shark's scare: the rest of the patience runs out within a second of
  // unfrozen time, and one freeze is lifted; with nothing left to serve the
  // customer leaves at once.
  void scare();

  // Patience stands still while any freeze is in force.
  void freeze_mood();
  void unfreeze_mood();
  // Adds seconds of patience, kept between 0 and the full patience.
  void add_patience(float seconds);
  void restore_patience();

  // The shark bonus that has picked this customer; no other may pick it.
  const std::shared_ptr<SharkBonus>& shark() const;
  void set_shark(const std::shared_ptr<SharkBonus>& shark);
  void reset_shark();

  // Takes what matches the unserved requests from the offered items;
  // true when any request was served.
  bool offer_items(ItemSystem& offered);
  void set_order(const CustomerOrder& order);
  // Asks the interface's order generator for an order at the building;
  // false when it made none (or the customer is out of its game).
  bool generate_order(const std::shared_ptr<Building>& building);
  // Queues customer_finish_operate and customer_wants_to_leave.
  void leave();

  void update(float dt) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
