#pragma once

#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

// The settings of the SharkDontScareBonus: its lifetime only.
class SharkDontScareBonusParameters : public CustomerBonusParametersBase {
 public:
  using CustomerBonusParametersBase::CustomerBonusParametersBase;
};

}  // namespace corva::tidewell::logic
