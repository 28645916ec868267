/*
 * Holds the single slot of a counting mission and fills it through a reader function, so this
 * class needs to know nothing of the mission's type. The constructor makes the slot before it
 * returns, which lets derived constructors reach it through slot() to set an icon. Each refresh
 * asks the reader anew.
 */
#include "gui/controls/SingleTaskMissionView.hpp"

#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

struct SingleTaskMissionView::Impl {
  ProgressReader progress;
  std::shared_ptr<MissionTaskSlotControl> task_slot;
  // Made from a reference to the slot control and declared after it, so that it is destroyed
  // first.
  std::shared_ptr<properties::PropertyHolder> position_holder;
};

SingleTaskMissionView::SingleTaskMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                             const std::shared_ptr<logic::MissionBase>& mission,
                                             const std::string& skin_id, ProgressReader progress)
    : MissionViewBase(view_kind, parent, session, mission), impl_(std::make_unique<Impl>()) {
  const std::string slot_path = skin_id + "/task-slot-control";
  impl_->progress = std::move(progress);
  impl_->task_slot = std::make_shared<MissionTaskSlotControl>(*this, slot_path);
  impl_->position_holder =
      create_control_position_holder(*impl_->task_slot, slot_path, kite::common_property_manager_id);
}

SingleTaskMissionView::~SingleTaskMissionView() = default;

void SingleTaskMissionView::refresh(float) {
  const std::optional<Progress> now = impl_->progress();
  // With the mission gone the slot keeps its last text and state.
  if (!now) return;
  // A target of 10 with 7 reached shows 3.
  impl_->task_slot->set_text(std::to_wstring(now->target - now->reached));
  // The served counts have no upper limit: several customers served in one
  // frame step over the target, and the task is done all the same.
  if (now->reached >= now->target) impl_->task_slot->set_complete();
}

int SingleTaskMissionView::task_slots_count() const { return 1; }

std::shared_ptr<kite::Control> SingleTaskMissionView::task_slot(int) const { return impl_->task_slot; }

void SingleTaskMissionView::complete_tasks() { impl_->task_slot->set_complete(); }

MissionTaskSlotControl& SingleTaskMissionView::slot() const { return *impl_->task_slot; }

}  // namespace corva::tidewell::gui
