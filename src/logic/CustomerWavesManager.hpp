#pragma once

#include <memory>

namespace corva::tidewell::logic {

class Customer;
class Game;
struct Wave;

// Brings the level's customers in waves. The level's list of waves runs in a
// cycle for as long as the level lasts; each wave's customers are scheduled
// at short random intervals and handed to the game one at a time when their
// time comes. The manager keeps the customers that are on the beach and
// reports those that have left.
class CustomerWavesManager {
 public:
  explicit CustomerWavesManager(Game* game);
  CustomerWavesManager(const CustomerWavesManager&) = delete;
  CustomerWavesManager& operator=(const CustomerWavesManager&) = delete;
  ~CustomerWavesManager();

  // Appends the waves, in order.
  void add_waves(const Wave* waves, int n);
  // Starts the countdown to the first wave (on game_started).
  void start();
  void update(float dt);
  // The earliest scheduled customer whose time has come, now present; empty
  // when none is due. At most one per call.
  std::shared_ptr<Customer> next_customer();
  // Takes the customer out of the game.
  void remove_customer(const std::shared_ptr<Customer>& customer);
  // Told by a present customer as it is set as left: it is reported gone at
  // the next update.
  void customer_left(const Customer& customer);

  // The customers handed out and not yet reported gone, in order of appearance.
  int present_count() const;
  // Copies the first min(n, count) present customers; returns how many.
  int copy_present_customers(std::shared_ptr<Customer>* out, int n) const;

  // Takes the present customers out of the game and forgets the customers
  // and the waves; the clock and the countdown stay as they are.
  void reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
