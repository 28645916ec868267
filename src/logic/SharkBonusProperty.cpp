/*
 * Defines an empty constructor and destructor; the property holds no data, so its type alone is
 * the mark.
 */
#include "logic/SharkBonusProperty.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SharkBonusProperty", corva::log_channel_info, 0);

SharkBonusProperty::SharkBonusProperty() = default;

SharkBonusProperty::~SharkBonusProperty() = default;

}  // namespace corva::tidewell::logic
