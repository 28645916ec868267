#pragma once

#include <memory>

#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::logic {

// A customer bonus that the game desktop applies by multiplying a game value
// with its value from `bonus_appeared` to `bonus_disappeared`.
class FactorBonus : public CustomerBonusBase {
 public:
  ~FactorBonus() override;

  void apply(BonusManager* manager) override;

  // 1 when the property carries no factor settings.
  float value() const;

 protected:
  FactorBonus(bonus::BonusKind kind, const std::shared_ptr<CustomerBonusProperty>& property);

 private:
  float value_ = 1;
};

}  // namespace corva::tidewell::logic
