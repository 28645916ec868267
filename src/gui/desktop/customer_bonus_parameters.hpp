#pragma once

#include <functional>
#include <memory>

#include "logic/BonusKind.hpp"

namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::logic {
class CustomerBonusParametersBase;
}

namespace corva::tidewell::gui {

// The settings of one customer bonus kind (inc-money to disable-trash) read
// from the holder, each missing value at its default: "lifetime" 10 seconds,
// "multiplier" 2 for inc-money, "speed_k" 1.5 for seller-speed. The lifetime
// kept is what `lifetime` makes of the one read (the player's perk). The
// shark's bonus has no such settings and raises.
std::shared_ptr<logic::CustomerBonusParametersBase> read_customer_bonus_parameters(
    logic::bonus::BonusKind kind, properties::PropertyHolder& holder, const std::function<float(float)>& lifetime);

}  // namespace corva::tidewell::gui
