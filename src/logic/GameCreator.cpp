/*
 * Defines the creator interface's virtual destructor, which the destructors of concrete creators
 * call.
 */
#include "logic/GameCreator.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.GameCreator", corva::log_channel_info, 0);

GameCreator::~GameCreator() = default;

}  // namespace corva::tidewell::logic
