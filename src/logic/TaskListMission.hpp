#pragma once

#include <memory>

#include "logic/MissionBase.hpp"
#include "logic/MissionTask.hpp"

namespace corva::tidewell::logic {

// The base of the missions made of tasks, one per customer kind or item
// kind: each task counts up to its target, and the mission is completed when
// every task is.
class TaskListMission : public MissionBase {
 public:
  ~TaskListMission() override;

  // Every task at its target.
  void complete() override;
  bool is_completed() const override;
  void on_update(float dt) override;
  // The number of tasks.
  int task_slot_count() const override;

  const MissionTask& task(int index) const;
  unsigned total() const;

 protected:
  // Copies the n tasks with their counts set to 0; `task` raises the message
  // for an index outside them.
  TaskListMission(MissionKind kind, const MissionTask* tasks, int n, const char* missing_task_message);

  // Counts one toward the first task of the kind unless it has reached its
  // target; a kind without a task changes nothing.
  void count(int kind);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
