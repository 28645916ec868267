/*
 * Reads the multiplier from the property's settings once, at construction, and then only hands it
 * out.
 */
#include "logic/FactorBonus.hpp"

#include "corva/LogChannel.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/FactorBonusParameters.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.FactorBonus", corva::log_channel_info, 0);

FactorBonus::FactorBonus(bonus::BonusKind kind, const std::shared_ptr<CustomerBonusProperty>& property)
    : CustomerBonusBase(kind, *property) {
  // Settings of another type, or none, fail the cast and leave the neutral factor 1.
  if (const auto parameters = std::dynamic_pointer_cast<FactorBonusParameters>(property->parameters()))
    value_ = parameters->value();
}

FactorBonus::~FactorBonus() = default;

void FactorBonus::apply(BonusManager*) {}

float FactorBonus::value() const { return value_; }

}  // namespace corva::tidewell::logic
