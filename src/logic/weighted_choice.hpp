#pragma once

#include <iterator>
#include <map>

#include "corva/math/random.hpp"

// The level data gives the shares of customer kinds, bonus kinds and building
// kinds as running sums; every weighted draw of the simulation goes through
// here so that all of them consume the C runtime's generator alike.
namespace corva::tidewell::logic {

// Draws r and returns the kind of the first entry whose cumulative weight is
// strictly greater than r, or of the last entry when there is none (shares
// that add up to less than 1 lean towards the last kind); -1 for an empty map,
// without drawing.
template <class Kind>
int weighted_choice(const std::map<float, Kind>& cumulative_weights) {
  if (cumulative_weights.empty()) return -1;
  auto chosen = cumulative_weights.upper_bound(corva::math::random_unit());
  if (chosen == cumulative_weights.end()) chosen = std::prev(chosen);
  return static_cast<int>(chosen->second);
}

}  // namespace corva::tidewell::logic
