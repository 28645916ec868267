#include "logic/CompositeMission.hpp"

#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CompositeMission", corva::log_channel_info, 0);

struct CompositeMission::Impl {
  std::vector<std::shared_ptr<MissionBase>> missions;
};

CompositeMission::CompositeMission() : MissionBase(mission_composite), impl(std::make_unique<Impl>()) {}

CompositeMission::~CompositeMission() = default;

void CompositeMission::complete() {
  for (const auto& mission : impl->missions) mission->complete();
}

bool CompositeMission::is_completed() const {
  // A part past its own time limit counts as done although it never reached
  // its goal: the level's verdict comes from the composite's own limit.
  for (const auto& mission : impl->missions)
    if (!mission->is_over()) return false;
  return true;
}

void CompositeMission::on_update(float dt) {
  for (const auto& mission : impl->missions) mission->update(dt);
}

void CompositeMission::process_actions(const GameAction* actions, int n) {
  for (const auto& mission : impl->missions) mission->process_actions(actions, n);
}

void CompositeMission::add_money(int amount) {
  for (const auto& mission : impl->missions) mission->add_money(amount);
}

int CompositeMission::task_slot_count() const {
  int count = 0;
  for (const auto& mission : impl->missions) count += mission->task_slot_count();
  return count;
}

void CompositeMission::add_mission(std::shared_ptr<MissionBase> mission) {
  // An empty part (a kind without a mission class) would be stepped and asked
  // like the others; keeping it out keeps the composite usable.
  if (mission) impl->missions.push_back(std::move(mission));
}

void CompositeMission::add(std::shared_ptr<MissionBase> mission) { add_mission(std::move(mission)); }

const std::shared_ptr<MissionBase>& CompositeMission::mission(int index) const {
  if (index < 0 || index >= mission_count())
    corva::raise_runtime_error(CORVA_HERE, "Attempt to take non-existent mission");
  return impl->missions[static_cast<std::size_t>(index)];
}

int CompositeMission::mission_count() const { return static_cast<int>(impl->missions.size()); }

}  // namespace corva::tidewell::logic
