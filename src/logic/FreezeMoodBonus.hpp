#pragma once

#include <memory>

#include "logic/CustomerBonusBase.hpp"

namespace corva::tidewell::logic {

// While it is active, no customer loses patience: it freezes the mood of
// every present customer and of every customer that appears, and lifts its
// freezes when it ends. Freezes from other sources stay.
class FreezeMoodBonus : public CustomerBonusBase {
 public:
  explicit FreezeMoodBonus(const std::shared_ptr<CustomerBonusProperty>& property);
  ~FreezeMoodBonus() override;

  void on_attach() override;
  void on_detach() override;
  void apply(BonusManager* manager) override;
  void on_customer_appeared(const GameAction& action) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
