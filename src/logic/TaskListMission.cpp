/*
 * Keeps the tasks of a mission together with two running figures, the finished tasks and the items
 * counted, so that is_completed compares two numbers instead of walking the list. The constructor,
 * count and complete must change these figures together with the task counts.
 */
#include "logic/TaskListMission.hpp"

#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.TaskListMission", corva::log_channel_info, 0);

struct TaskListMission::Impl {
  std::vector<MissionTask> tasks;
  int completed_tasks = 0;
  unsigned total = 0;
  // Only the pointer is kept, so the text must outlive the mission; a string literal does.
  const char* missing_task_message;

  int size() const { return static_cast<int>(tasks.size()); }
};

TaskListMission::TaskListMission(MissionKind kind, const MissionTask* tasks, int n, const char* missing_task_message)
    : MissionBase(kind), impl(std::make_unique<Impl>()) {
  impl->missing_task_message = missing_task_message;
  // With n of 0 or less the list stays empty, and is_completed is true at once (0 == 0).
  if (n > 0) impl->tasks.assign(tasks, tasks + n);
  for (MissionTask& task : impl->tasks) {
    task.count = 0;
    // A task that wants nothing is done from the start; counting would never
    // reach it, and the mission could not be won.
    if (task.target == 0) ++impl->completed_tasks;
  }
}

TaskListMission::~TaskListMission() = default;

void TaskListMission::complete() {
  impl->total = 0;
  for (MissionTask& task : impl->tasks) {
    task.count = task.target;
    impl->total += task.target;
  }
  impl->completed_tasks = impl->size();
}

bool TaskListMission::is_completed() const { return impl->completed_tasks == impl->size(); }

void TaskListMission::on_update(float) {}

int TaskListMission::task_slot_count() const { return impl->size(); }

const MissionTask& TaskListMission::task(int index) const {
  if (index < 0 || index >= impl->size()) corva::raise_runtime_error(CORVA_HERE, impl->missing_task_message);
  return impl->tasks[static_cast<std::size_t>(index)];
}

unsigned TaskListMission::total() const { return impl->total; }

void TaskListMission::count(int kind) {
  for (MissionTask& task : impl->tasks) {
    if (task.kind != kind) continue;
    if (task.count >= task.target) return;
    ++task.count;
    ++impl->total;
    // Reached once per task: with target 2 the second call finishes the task, and a third returns
    // above.
    if (task.count == task.target) ++impl->completed_tasks;
    return;
  }
}

}  // namespace corva::tidewell::logic
