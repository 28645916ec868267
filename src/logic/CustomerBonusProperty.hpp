#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/BonusKind.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {

class CustomerBonusParametersBase;

// The bonus that a customer carries. It stays on the customer after the
// customer-bonuses controller has made an active bonus from it.
class CustomerBonusProperty : public ObjProperty {
 public:
  CustomerBonusProperty(bonus::BonusKind kind, std::shared_ptr<CustomerBonusParametersBase> parameters);
  ~CustomerBonusProperty() override;

  bonus::BonusKind kind() const;
  const std::shared_ptr<CustomerBonusParametersBase>& parameters() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic

CORVA_TYPE_NAME(corva::tidewell::logic::CustomerBonusProperty, "class corva::tidewell::logic::CustomerBonusProperty");
