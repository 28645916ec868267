#pragma once

#include <memory>

#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::logic {

// A customer bonus that only carries its kind: while it is active, shark
// bonuses do not frighten customers.
class SharkDontScareBonus : public CustomerBonusBase {
 public:
  explicit SharkDontScareBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~SharkDontScareBonus() override;

  void apply(BonusManager* manager) override;
};

}  // namespace corva::tidewell::logic
