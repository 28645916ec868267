#pragma once

#include "logic/TaskListMission.hpp"

namespace corva::tidewell::logic {

// Serve numbers of customers of several kinds, one task per kind.
class ServedCustomersKindMission : public TaskListMission {
 public:
  // Copies the n tasks with their counts set to 0.
  ServedCustomersKindMission(const MissionTask* tasks, int n);
  ~ServedCustomersKindMission() override;

  void process_actions(const GameAction* actions, int n) override;
};

}  // namespace corva::tidewell::logic
