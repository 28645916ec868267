#pragma once

namespace corva::tidewell::logic {

// The level's settings of one customer bonus kind, shared by the game
// parameters and every property that carries the kind.
class CustomerBonusParametersBase {
 public:
  explicit CustomerBonusParametersBase(float lifetime) : lifetime_(lifetime) {}
  virtual ~CustomerBonusParametersBase() = default;

  // Seconds the bonus lasts.
  float lifetime() const { return lifetime_; }

 private:
  float lifetime_;
};

}  // namespace corva::tidewell::logic
