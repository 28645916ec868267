#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::logic {
class Building;
class GameSetup;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class PositionsNavigator;

// What the game of the session's current (normal) level gets from the game
// data and the player's campaign, its mission apart: the level's tuning, the
// customer waves, the rescuer, the cleaner (the seller itself on a level
// cleaned by the seller) and the buildings with their goods. Returns the
// buildings. Raises when the beach has no building; what was set up before
// then stays in the game. Nothing of it is drawn: the views are the desktop's.
std::vector<std::shared_ptr<logic::Building>> set_up_level_logic(core::Session& session,
                                                                 const PositionsNavigator& navigator,
                                                                 const std::shared_ptr<logic::Seller>& seller,
                                                                 logic::GameSetup& setup);

// Raises "No one <what> upgrade available on beach: <beach id>": the player's
// campaign puts nothing of that sort on the beach.
[[noreturn]] void raise_nothing_on_beach(const char* what, const std::string& beach_id);

}  // namespace corva::tidewell::gui
