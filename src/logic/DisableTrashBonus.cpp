/*
 * Passes its fixed bonus kind and the property to the base class; apply does nothing, so the
 * effect rests on others noticing the kind.
 */
#include "logic/DisableTrashBonus.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.DisableTrashBonus", corva::log_channel_info, 0);

DisableTrashBonus::DisableTrashBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : CustomerBonusBase(bonus::bonus_disable_trash, *property) {}

DisableTrashBonus::~DisableTrashBonus() = default;

void DisableTrashBonus::apply(BonusManager*) {}

}  // namespace corva::tidewell::logic
