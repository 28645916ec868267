#pragma once

#include "logic/TaskListMission.hpp"

namespace corva::tidewell::logic {

// Have customers take numbers of items of several kinds, one task per kind.
class TookItemsMission : public TaskListMission {
 public:
  // Copies the n tasks with their counts set to 0.
  TookItemsMission(const MissionTask* tasks, int n);
  ~TookItemsMission() override;

  void process_actions(const GameAction* actions, int n) override;
};

}  // namespace corva::tidewell::logic
