/*
 * Pairs a bonus kind with the settings for that kind, fixed at construction and read later when a
 * bonus takes its lifetime from them.
 */
#include "logic/CustomerBonusProperty.hpp"

#include "corva/LogChannel.hpp"
#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerBonusProperty", corva::log_channel_info, 0);

struct CustomerBonusProperty::Impl {
  bonus::BonusKind kind;
  // Shared, not copied, and may be null: CustomerBonusBase tests it before reading the lifetime.
  std::shared_ptr<CustomerBonusParametersBase> parameters;
};

CustomerBonusProperty::CustomerBonusProperty(bonus::BonusKind kind,
                                             std::shared_ptr<CustomerBonusParametersBase> parameters)
    : impl(std::make_unique<Impl>(Impl{kind, std::move(parameters)})) {}

CustomerBonusProperty::~CustomerBonusProperty() = default;

bonus::BonusKind CustomerBonusProperty::kind() const { return impl->kind; }

// The reference is to the property's own member, so copy the pointer to keep the parameters beyond
// the property's life.
const std::shared_ptr<CustomerBonusParametersBase>& CustomerBonusProperty::parameters() const {
  return impl->parameters;
}

}  // namespace corva::tidewell::logic
