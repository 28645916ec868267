/*
 * Binds the seller-speed kind to FactorBonus, which receives the property; this class adds no
 * behaviour of its own.
 */
#include "logic/SellerSpeedBonus.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SellerSpeedBonus", corva::log_channel_info, 0);

SellerSpeedBonus::SellerSpeedBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : FactorBonus(bonus::bonus_seller_speed, property) {}

SellerSpeedBonus::~SellerSpeedBonus() = default;

}  // namespace corva::tidewell::logic
