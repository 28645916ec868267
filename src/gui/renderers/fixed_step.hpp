#pragma once

namespace corva::tidewell::gui {

// The step of the fixed-step loops of the level's effects (swells, pulses,
// springs): "app/@dt", or 0.02 s when it is not a positive number, which
// would never use up an update's time.
float fixed_step();

}  // namespace corva::tidewell::gui
