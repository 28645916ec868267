#pragma once

#include "logic/CustomerBonusParametersBase.hpp"

namespace corva::tidewell::logic {

// The settings of a customer bonus that multiplies a game value.
class FactorBonusParameters : public CustomerBonusParametersBase {
 public:
  FactorBonusParameters(float lifetime, float value) : CustomerBonusParametersBase(lifetime), value_(value) {}

  float value() const { return value_; }

 private:
  float value_;
};

}  // namespace corva::tidewell::logic
