#pragma once

#include <string>

namespace corva::tidewell::gui {

// What a customer's picture shows.
// Its names make up the file names of the pictures.
enum CustomerAnimationActionId : int {
  customer_action_stand = 0,
  customer_action_move = 1,
  customer_action_lie = 2,
  customer_action_matrass = 3,
  customer_action_rubber_ring = 4,
  customer_action_parachute = 5,
  customer_action_diving = 6,
  customer_action_deep_diving = 7,
  customer_action_surfing = 8,
  customer_action_ski = 9,
  customer_action_wind_surfing = 10,
  customer_action_aquapark = 11,
  customer_action_playground = 12,
  customer_action_satisfied_stand = 13,
  customer_action_satisfied_lie = 14,
  customer_action_goodbye_happy = 15,
  customer_action_goodbye_not_happy = 16,
  customer_action_fake = 17,
  customer_action_count
};

// The end of the values, for corva::increment_enum.
constexpr CustomerAnimationActionId enum_end(CustomerAnimationActionId) { return customer_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(CustomerAnimationActionId id);

}  // namespace corva::tidewell::gui
