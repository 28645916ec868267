#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::logic {
class TaskListMission;
}

namespace corva::tidewell::gui {

// The views of the missions made of tasks: one task slot per task at skin
// id + "/slots/slot-<i>/task-slot-control", in task order, each with the
// icon of its task's kind and the count still to be reached.
class TaskListMissionView : public MissionViewBase {
 public:
  // The name of a task's kind, put into the icon's path for the parameter.
  using KindName = std::function<std::string(int kind)>;

  ~TaskListMissionView() override;

  // Rewrites the slots only when the mission's progress has changed.
  void refresh(float dt) override;
  int task_slots_count() const override;
  // 0 <= index < task_slots_count().
  std::shared_ptr<kite::Control> task_slot(int index) const override;
  void complete_tasks() override;

 protected:
  TaskListMissionView(int view_kind, kite::Control* parent, core::Session* session,
                      const std::shared_ptr<logic::TaskListMission>& mission, const std::string& skin_id,
                      const std::string& icon_parameter, const KindName& kind_name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
