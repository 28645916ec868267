#pragma once

#include <memory>

#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::logic {

// When it becomes active, gives full patience to every customer at a
// building that still waits for part of its order.
class RiseMoodBonus : public CustomerBonusBase {
 public:
  explicit RiseMoodBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~RiseMoodBonus() override;

  void on_attach() override;
  void apply(BonusManager* manager) override;
};

}  // namespace corva::tidewell::logic
