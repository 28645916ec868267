#pragma once

#include "logic/MissionBase.hpp"

namespace corva::tidewell::logic {

// Earn a sum of money: the interface adds every amount that it credits to the
// player during the level.
class MoneyMission : public MissionBase {
 public:
  explicit MoneyMission(int target);
  ~MoneyMission() override;

  void complete() override;
  bool is_completed() const override;
  void on_update(float dt) override;
  // Adds the amount and keeps the sum within 0 and the target.
  void add_money(int amount) override;

  int earned() const;
  int target() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
