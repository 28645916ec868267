#pragma once

#include "logic/FactorBonusParameters.hpp"

namespace corva::tidewell::logic {

// The settings of the SellerSpeedBonus; its value is the factor on the seller's speed.
class SellerSpeedBonusParameters : public FactorBonusParameters {
 public:
  using FactorBonusParameters::FactorBonusParameters;
};

}  // namespace corva::tidewell::logic
