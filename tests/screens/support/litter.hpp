#pragma once

#include <memory>

#include "gui/desktop/GameDesktop.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace screens_test {

// A guest frightened off the lounge leaves litter there: the level drops it
// at its next update, and its balloon comes up.
inline void LeaveLitterOn(corva::tidewell::gui::GameDesktop& desktop,
                          const std::shared_ptr<corva::tidewell::logic::Building>& lounge) {
  namespace logic = corva::tidewell::logic;
  const auto leaving = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  leaving->scare();
  desktop.game().add_action(logic::make_game_action_customer_wants_to_leave(leaving, lounge, lounge, 1, 1));
}

}  // namespace screens_test
