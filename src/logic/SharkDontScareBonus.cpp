/*
 * Builds a customer bonus of one fixed kind from the property, which is dereferenced and so must
 * not be null.
 */
#include "logic/SharkDontScareBonus.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SharkDontScareBonus", corva::log_channel_info, 0);

SharkDontScareBonus::SharkDontScareBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : CustomerBonusBase(bonus::bonus_shark_dont_scare, *property) {}

SharkDontScareBonus::~SharkDontScareBonus() = default;

// Empty because the bonus works by being active, not by being applied.
void SharkDontScareBonus::apply(BonusManager*) {}

}  // namespace corva::tidewell::logic
