/*
 * Gives the pure virtual destructor the body that derived destructors call.
 */
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {

GameActionListener::~GameActionListener() = default;

}  // namespace corva::tidewell::logic
