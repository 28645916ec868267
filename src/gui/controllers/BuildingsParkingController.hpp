#pragma once

#include <memory>

#include "corva/math/Point2.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Building;
class Customer;
class Game;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class PositionsNavigator;

// Hands out the places where customers wait at a building, one numbered
// slot per customer parking offset of the building's name, and answers where
// a customer or the seller walks to. Slots are taken when a customer heads
// for a building and freed when it leaves it, wants to leave the beach or
// disappears. Game thread only.
class BuildingsParkingController : public logic::GameActionListener {
 public:
  using Position = math::Point2<float>;

  // None of the three is owned; all must outlive the controller.
  BuildingsParkingController(logic::Game& game, core::Session& session, const PositionsNavigator& navigator);
  ~BuildingsParkingController() override;
  BuildingsParkingController(const BuildingsParkingController&) = delete;
  BuildingsParkingController& operator=(const BuildingsParkingController&) = delete;

  void on_game_action(const logic::GameAction& action) override;
  // Never: the controller lives as long as the level view.
  bool is_finished() override;

  // The first free slot of the building, or the building itself when every
  // slot is taken (or it has none). Asked before the slot is taken, so it is
  // the slot the customer then gets.
  Position customer_parking_position(const std::shared_ptr<logic::Building>& building) const;
  // Raises the navigator's failure for a building name without a seller place.
  Position seller_parking_position(const std::shared_ptr<logic::Building>& building) const;
  // Below the customer's lounge by the building's "goodbye_offset"; a
  // customer without a lounge says goodbye where it stands.
  Position goodbye_position(const std::shared_ptr<logic::Customer>& customer) const;

  // The customer holding the slot; empty for a free slot, an unknown
  // building or a number past its slots.
  std::shared_ptr<logic::Customer> slot_holder(const std::shared_ptr<logic::Building>& building,
                                               unsigned slot) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
