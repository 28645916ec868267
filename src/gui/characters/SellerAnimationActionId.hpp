#pragma once

#include <string>

namespace corva::tidewell::gui {

// What the seller's picture shows; the seller with the torch uses stand and
// move only.
// Its names make up the file names of the pictures.
enum SellerAnimationActionId : int {
  seller_action_stand = 0,
  seller_action_move = 1,
  seller_action_welcome = 2,
  seller_action_cream = 3,
  seller_action_trash = 4,
  seller_action_cocktail = 5,
  seller_action_ice_cream = 6,
  seller_action_juice = 7,
  seller_action_mineral_water = 8,
  seller_action_sandwich = 9,
  seller_action_count
};

// The end of the values, for corva::increment_enum.
constexpr SellerAnimationActionId enum_end(SellerAnimationActionId) { return seller_action_count; }

// The value's name; any other value (-1 too) raises std::runtime_error.
std::string name_of(SellerAnimationActionId id);

}  // namespace corva::tidewell::gui
