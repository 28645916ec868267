#pragma once

#include <memory>

#include "logic/BonusBase.hpp"

namespace corva::tidewell::logic {

class CustomerBonusProperty;

// A bonus that a customer brought: it lasts for its lifetime in seconds.
class CustomerBonusBase : public BonusBase {
 public:
  ~CustomerBonusBase() override;

  // Counts the bonus's time and finishes it once its lifetime is reached.
  void update(float dt) override;

  void set_lifetime(float seconds);
  // 0 when the bonus starts, 1 when it ends; 1 for a bonus without lifetime,
  // which ends at its first step.
  float progress() const;

 protected:
  // Takes the lifetime of the property's parameters; a property without
  // parameters gives a lifetime of 0.
  CustomerBonusBase(bonus::BonusKind kind, const CustomerBonusProperty& property);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
