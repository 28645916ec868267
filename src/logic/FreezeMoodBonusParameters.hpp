#pragma once

#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

// The settings of the FreezeMoodBonus: its lifetime only.
class FreezeMoodBonusParameters : public CustomerBonusParametersBase {
 public:
  using CustomerBonusParametersBase::CustomerBonusParametersBase;
};

}  // namespace corva::tidewell::logic
