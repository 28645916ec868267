#pragma once

#include <map>

#include "logic/BonusKind.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/GameParameters.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

class PositionsNavigator;

// The tuning of the session's current (normal) level: the level's settings,
// customer bonuses and shark waves, the customers' moods of the language
// properties, the player's tower, perks and tutorial progress, and, for each
// owned building, the customer places the navigator knows. customer_kinds is
// the level's cumulative customer kind table. Raises "Customer's mood kind
// percents is not adjacent" when the mood percents decrease.
logic::GameParameters level_game_parameters(core::Session& session, const PositionsNavigator& navigator,
                                            const std::map<float, logic::CustomerKind>& customer_kinds);

// Each building kind's share of the probabilities; a negative probability
// counts as 0, and when nothing is left every kind's share is 0.
std::map<logic::BuildingKind, float> building_kind_shares(const std::map<logic::BuildingKind, float>& probabilities);

// The cumulative table the logic draws a bonus kind from: each kind of a
// positive weight under its running share of the total. Weights of 0 or
// below are left out of the table and of the total, so a level without a
// positive weight has an empty table.
std::map<float, logic::bonus::BonusKind> bonus_kind_table(const std::map<logic::bonus::BonusKind, float>& weights);

}  // namespace corva::tidewell::gui
