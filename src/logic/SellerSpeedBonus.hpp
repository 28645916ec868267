#pragma once

#include <memory>

#include "logic/FactorBonus.hpp"

namespace corva::tidewell::logic {

// A customer bonus: the seller's speed is multiplied by its value while it
// is active.
class SellerSpeedBonus : public FactorBonus {
 public:
  explicit SellerSpeedBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~SellerSpeedBonus() override;
};

}  // namespace corva::tidewell::logic
