/*
 * Ties the behaviour of FactorBonus to the kind bonus_inc_money and adds no logic or state of its
 * own.
 */
#include "logic/IncMoneyBonus.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.IncMoneyBonus", corva::log_channel_info, 0);

IncMoneyBonus::IncMoneyBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : FactorBonus(bonus::bonus_inc_money, property) {}

IncMoneyBonus::~IncMoneyBonus() = default;

}  // namespace corva::tidewell::logic
