#pragma once

namespace corva::tidewell::gui {

class SessionControllerBase;

// Tells the player what went wrong with the saved files (a save that failed,
// saved players that could not be read, no folder to save in, the last run's
// level unsaved), once the player rests on a screen that waits for input (the
// main menu, the player cards, the campaign map, the upgrades and perks
// screens, the break menu and the cards at a level's end) and no change of
// screens is queued: a screen that leaves by itself (a loading screen) pops
// the top screen, which must not be the notice. Run every update.
void tell_save_trouble(SessionControllerBase& controller);

}  // namespace corva::tidewell::gui
