#pragma once

#include <cstdint>

#include "platform/Clock.hpp"

namespace platform {

// A clock that runs a whole number of times faster than the clock installed
// before it, from the moment it is made: an unattended run can play the game
// faster than real time while every timer, animation and fixed update step
// keeps its proportions. It installs itself while it lives and puts the
// earlier clock back when it goes. The frequency is the earlier clock's; the
// tick count wraps at 32 bits as that clock's does.
class ScaledClock final : public Clock {
 public:
  // A factor of 0 counts as 1.
  explicit ScaledClock(std::uint32_t factor);
  ~ScaledClock() override;
  ScaledClock(const ScaledClock&) = delete;
  ScaledClock& operator=(const ScaledClock&) = delete;

  std::uint32_t factor() const { return static_cast<std::uint32_t>(factor_); }

  bool performance_counter(std::uint64_t& count) override;
  bool performance_frequency(std::uint64_t& frequency) override;
  std::uint32_t tick_count() override;
  bool time_stamp_counter(std::uint64_t& count) override;

 private:
  // The reading from the origin on, sped up: origin + (reading - origin) x factor.
  std::uint64_t scaled(std::uint64_t reading, std::uint64_t origin) const {
    return origin + (reading - origin) * factor_;
  }

  Clock& base_;
  const std::uint64_t factor_;
  std::uint64_t counter_origin_ = 0;
  std::uint32_t tick_origin_ = 0;
  std::uint64_t stamp_origin_ = 0;
};

}  // namespace platform
