#pragma once

#include "logic/FactorBonusParameters.hpp"

namespace corva::tidewell::logic {

// The settings of the IncMoneyBonus; its value is the factor on the money that the player earns.
class IncMoneyBonusParameters : public FactorBonusParameters {
 public:
  using FactorBonusParameters::FactorBonusParameters;
};

}  // namespace corva::tidewell::logic
