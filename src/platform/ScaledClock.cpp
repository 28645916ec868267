#include "platform/ScaledClock.hpp"

#include <algorithm>

namespace platform {

ScaledClock::ScaledClock(std::uint32_t factor) : base_(clock()), factor_(std::max<std::uint32_t>(factor, 1)) {
  // A clock without a counter or a time-stamp counter keeps failing those
  // readings; the origins are then never used.
  base_.performance_counter(counter_origin_);
  base_.time_stamp_counter(stamp_origin_);
  tick_origin_ = base_.tick_count();
  install_clock(this);
}

ScaledClock::~ScaledClock() { install_clock(&base_); }

bool ScaledClock::performance_counter(std::uint64_t& count) {
  if (!base_.performance_counter(count)) return false;
  count = scaled(count, counter_origin_);
  return true;
}

bool ScaledClock::performance_frequency(std::uint64_t& frequency) { return base_.performance_frequency(frequency); }

// In 32-bit arithmetic, so that the count wraps as the earlier clock's does.
std::uint32_t ScaledClock::tick_count() {
  const std::uint32_t elapsed = base_.tick_count() - tick_origin_;
  return tick_origin_ + static_cast<std::uint32_t>(elapsed * factor_);
}

bool ScaledClock::time_stamp_counter(std::uint64_t& count) {
  if (!base_.time_stamp_counter(count)) return false;
  count = scaled(count, stamp_origin_);
  return true;
}

}  // namespace platform
