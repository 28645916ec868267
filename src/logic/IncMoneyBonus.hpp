#pragma once

#include <memory>

#include "logic/FactorBonus.hpp"

namespace corva::tidewell::logic {

// A customer bonus: the money that the player earns is multiplied by its
// value while it is active.
class IncMoneyBonus : public FactorBonus {
 public:
  explicit IncMoneyBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~IncMoneyBonus() override;
};

}  // namespace corva::tidewell::logic
