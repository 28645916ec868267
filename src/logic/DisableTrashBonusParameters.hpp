#pragma once

#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

// The settings of the DisableTrashBonus: its lifetime only.
class DisableTrashBonusParameters : public CustomerBonusParametersBase {
 public:
  using CustomerBonusParametersBase::CustomerBonusParametersBase;
};

}  // namespace corva::tidewell::logic
