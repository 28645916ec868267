/*
 * Counts toward a target in state that derived missions reach through add_one(), with completion
 * worked out from the two numbers when asked.
 */
#include "logic/CountMission.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CountMission", corva::log_channel_info, 0);

struct CountMission::Impl {
  unsigned target = 0;
  unsigned count = 0;
};

CountMission::CountMission(MissionKind kind, unsigned target) : MissionBase(kind), impl(std::make_unique<Impl>()) {
  impl->target = target;
}

CountMission::~CountMission() = default;

void CountMission::complete() { impl->count = impl->target; }

// Counting on past the target keeps the mission completed, and a target of 0 is completed from the
// start.
bool CountMission::is_completed() const { return impl->count >= impl->target; }

void CountMission::on_update(float) {}

unsigned CountMission::target() const { return impl->target; }

unsigned CountMission::count() const { return impl->count; }

void CountMission::add_one() { ++impl->count; }

}  // namespace corva::tidewell::logic
