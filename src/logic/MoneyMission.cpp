/*
 * Tracks the money earned against a target that is fixed at construction; the time step adds
 * nothing, so progress comes from add_money or complete.
 */
#include "logic/MoneyMission.hpp"

#include <algorithm>

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.MoneyMission", corva::log_channel_info, 0);

struct MoneyMission::Impl {
  int earned = 0;
  int target = 0;
};

MoneyMission::MoneyMission(int target) : MissionBase(mission_money), impl(std::make_unique<Impl>()) {
  impl->target = target;
}

MoneyMission::~MoneyMission() = default;

void MoneyMission::complete() { impl->earned = impl->target; }

bool MoneyMission::is_completed() const { return impl->earned >= impl->target; }

void MoneyMission::on_update(float) {}

void MoneyMission::add_money(int amount) {
  // Summed in 64 bits so that a large amount cannot wrap before the limit.
  const long long sum = static_cast<long long>(impl->earned) + amount;
  // With 90 earned of 100, adding 25 gives 115 and stores 100, while adding -200 stores 0. The
  // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  impl->earned = static_cast<int>(std::clamp<long long>(sum, 0, std::max(impl->target, 0)));
}

int MoneyMission::earned() const { return impl->earned; }

int MoneyMission::target() const { return impl->target; }

}  // namespace corva::tidewell::logic
