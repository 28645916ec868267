#pragma once

#include <memory>

#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::logic {

// A customer bonus that only carries its kind: while it is active, the game
// desktop puts no trash on the lounges that customers leave.
class DisableTrashBonus : public CustomerBonusBase {
 public:
  explicit DisableTrashBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~DisableTrashBonus() override;

  void apply(BonusManager* manager) override;
};

}  // namespace corva::tidewell::logic
