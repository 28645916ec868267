/*
 * Defines the body of the pure virtual destructor, which derived destructors call.
 */
#include "logic/Cleaner.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Cleaner", corva::log_channel_info, 0);

Cleaner::~Cleaner() = default;

}  // namespace corva::tidewell::logic
