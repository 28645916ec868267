/*
 * Builds a slot for each task of a mission and keeps their texts in step with the counts. The
 * constructor fixes the number of slots, and refresh, the slot count and complete_tasks work from
 * that list afterwards, with slot i standing for task i. The mission is held weakly and its total
 * serves as a cheap test of whether the slots need rewriting.
 */
#include "gui/controls/TaskListMissionView.hpp"

#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "gui/common/gui_utils.hpp"
#include "logic/TaskListMission.hpp"

namespace corva::tidewell::gui {

namespace {

struct TaskSlot {
  std::shared_ptr<MissionTaskSlotControl> control;
  // Declared after the control it was made from, so that it is destroyed before it.
  std::shared_ptr<properties::PropertyHolder> position_holder;
};

}  // namespace

struct TaskListMissionView::Impl {
  std::weak_ptr<logic::TaskListMission> mission;
  // The mission's sum of counts at the last rewrite: it grows with every
  // count of any task, so an unchanged sum means nothing to rewrite.
  long long last_progress = -1;
  // Filled once by the constructor; neither its size nor its order changes later.
  std::vector<TaskSlot> slots;
};

// The mission must not be null, as its tasks are read at once. kind_name is used only during
// construction and is not kept.
TaskListMissionView::TaskListMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                         const std::shared_ptr<logic::TaskListMission>& mission,
                                         const std::string& skin_id, const std::string& icon_parameter,
                                         const KindName& kind_name)
    : MissionViewBase(view_kind, parent, session, mission), impl_(std::make_unique<Impl>()) {
  impl_->mission = mission;
  const int count = mission->task_slot_count();
  for (int i = 0; i < count; ++i) {
    const std::string slot_path = skin_id + "/slots/slot-" + std::to_string(i) + "/task-slot-control";
    TaskSlot slot;
    slot.control = std::make_shared<MissionTaskSlotControl>(*this, slot_path);
    slot.position_holder = create_control_position_holder(*slot.control, slot_path, kite::common_property_manager_id);
    slot.control->set_icon(task_icon(slot_path + "/icon", icon_parameter, kind_name(mission->task(i).kind)));
    impl_->slots.push_back(std::move(slot));
  }
}

TaskListMissionView::~TaskListMissionView() = default;

void TaskListMissionView::refresh(float) {
  const std::shared_ptr<logic::TaskListMission> mission = impl_->mission.lock();
  // last_progress starts at -1, so a mission with a total of 0 still gets its first texts.
  if (!mission || mission->total() == impl_->last_progress) return;
  for (int i = 0; i < task_slots_count(); ++i) {
    const logic::MissionTask& task = mission->task(i);
    MissionTaskSlotControl& slot = *impl_->slots[static_cast<size_t>(i)].control;
    // Widened before the subtraction, so the difference is not taken in a narrower type. A target
    // of 5 with a count of 2 shows 3.
    slot.set_text(std::to_wstring(static_cast<long long>(task.target) - task.count));
    if (task.count >= task.target) slot.set_complete();
  }
  impl_->last_progress = mission->total();
}

int TaskListMissionView::task_slots_count() const { return static_cast<int>(impl_->slots.size()); }

std::shared_ptr<kite::Control> TaskListMissionView::task_slot(int index) const {
  // at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
  // size_t and is caught as well.
  return impl_->slots.at(static_cast<size_t>(index)).control;
}

// Marks the slots whatever their counts, and leaves their texts and last_progress as they are.
void TaskListMissionView::complete_tasks() {
  for (TaskSlot& slot : impl_->slots) slot.control->set_complete();
}

}  // namespace corva::tidewell::gui
