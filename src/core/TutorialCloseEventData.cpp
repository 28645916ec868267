/*
 * Gives kinds without attributes a load that reads nothing.
 */
#include "core/TutorialCloseEventData.hpp"

namespace corva::tidewell::core {

bool TutorialCloseEventData::load(kite::KitePropertyHolder&) { return true; }

}  // namespace corva::tidewell::core
