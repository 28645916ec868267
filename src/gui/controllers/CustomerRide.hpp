#pragma once

#include <memory>

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

class SubjectTrajectoryControllerBase;

// What a ride changes on its customer and gives back when it ends: the
// speed it moves at (the one it had when the ride was made comes back) and,
// for a ride drawn above the scene, the layer of its renderer (the scene's
// layer comes back). It also ends the ride's animation action. Rides hold
// their customer weakly and touch nothing once it is gone.
class CustomerRide {
 public:
  explicit CustomerRide(const std::shared_ptr<logic::Customer>& customer);
  // A ride given up before its end gives everything back.
  ~CustomerRide();
  CustomerRide(const CustomerRide&) = delete;
  CustomerRide& operator=(const CustomerRide&) = delete;

  // A speed that is not a positive number (no ride speed in the upgrade, an
  // empty animation, a ride that starts where it ends) keeps the customer's
  // own speed, so that the ride still arrives.
  void begin(float speed, bool top_level);
  // Nothing when the ride is not running.
  void end();
  bool is_running() const;

  std::shared_ptr<logic::Customer> customer() const;
  // Empty when the customer or its controller is gone.
  std::shared_ptr<SubjectTrajectoryControllerBase> trajectory() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
