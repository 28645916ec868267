/*
 * Defines the virtual destructor through which derived action data is destroyed.
 */
#include "core/ItemActionData.hpp"

namespace corva::tidewell::core {

ItemActionData::~ItemActionData() = default;

}  // namespace corva::tidewell::core
