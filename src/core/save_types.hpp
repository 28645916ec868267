#pragma once

namespace corva::tidewell::core {

// The save-type registry: the factories, registered before main under their
// type names, through which the readers of the save files rebuild Profile and
// the level results. The readers call this so that the factories are linked
// into every program that reads save files; it does nothing else.
void link_save_types();

}  // namespace corva::tidewell::core
