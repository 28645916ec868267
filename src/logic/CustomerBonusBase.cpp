/*
 * Times a customer's bonus: the constructor takes the lifetime from the property, if it has
 * parameters, and update() adds up the steps until finish() is due.
 */
#include "logic/CustomerBonusBase.hpp"

#include "corva/LogChannel.hpp"
#include "logic/CustomerBonusParametersBase.hpp"
#include "logic/CustomerBonusProperty.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerBonusBase", corva::log_channel_info, 0);

struct CustomerBonusBase::Impl {
  float lifetime = 0;
  float elapsed = 0;
};

CustomerBonusBase::CustomerBonusBase(bonus::BonusKind kind, const CustomerBonusProperty& property)
    : BonusBase(kind), impl(std::make_unique<Impl>()) {
  if (const auto& parameters = property.parameters()) set_lifetime(parameters->lifetime());
}

CustomerBonusBase::~CustomerBonusBase() = default;

void CustomerBonusBase::update(float dt) {
  impl->elapsed += dt;
  // Equality counts as reached, so a lifetime of 0 finishes at the first update, even with a dt of
  // 0.
  if (impl->lifetime <= impl->elapsed) finish();
}

void CustomerBonusBase::set_lifetime(float seconds) { impl->lifetime = seconds; }

float CustomerBonusBase::progress() const {
  // Without a lifetime the quotient has no meaning; such a bonus is at its end.
  if (impl->lifetime <= 0) return 1;
  // 3 seconds into a lifetime of 12 this gives 0.25.
  return impl->elapsed / impl->lifetime;
}

}  // namespace corva::tidewell::logic
