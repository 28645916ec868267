#pragma once

#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

// The settings of the RiseMoodBonus: its lifetime only.
class RiseMoodBonusParameters : public CustomerBonusParametersBase {
 public:
  using CustomerBonusParametersBase::CustomerBonusParametersBase;
};

}  // namespace corva::tidewell::logic
