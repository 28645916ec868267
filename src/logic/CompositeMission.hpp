#pragma once

#include <memory>

#include "logic/MissionBase.hpp"

namespace corva::tidewell::logic {

// Several missions at once: each part keeps its own mission time, and the
// composite is completed once every part is over.
class CompositeMission : public MissionBase {
 public:
  CompositeMission();
  ~CompositeMission() override;

  void complete() override;
  // Every part is over: completed, or past its own time limit.
  bool is_completed() const override;
  // Steps every part with `MissionBase::update`, in order.
  void on_update(float dt) override;
  void process_actions(const GameAction* actions, int n) override;
  void add_money(int amount) override;
  // The sum over the parts.
  int task_slot_count() const override;

  // Appends a part; an empty pointer is not kept.
  void add_mission(std::shared_ptr<MissionBase> mission);
  // The level data's name for `add_mission`.
  void add(std::shared_ptr<MissionBase> mission);
  const std::shared_ptr<MissionBase>& mission(int index) const;
  int mission_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
