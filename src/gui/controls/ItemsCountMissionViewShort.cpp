/*
 * Shows a single line of text about the mission, chosen once from the kind of card the view is
 * built for. The constructor makes the slot, strips its background, ties its position to the skin
 * path and then sets the text or hides the slot. Nothing changes afterwards, so refresh and
 * complete_tasks are empty.
 */
#include "gui/controls/ItemsCountMissionViewShort.hpp"

#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/common/gui_utils.hpp"
#include "logic/MissionBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string view_id = "root/game-searching/interface/mission/items-count-mission-short";

}  // namespace

struct ItemsCountMissionViewShort::Impl {
  std::shared_ptr<MissionTaskSlotControl> task_slot;
  // Declared after the slot it positions, so it is released first when the Impl is destroyed.
  std::shared_ptr<properties::PropertyHolder> position_holder;
};

ItemsCountMissionViewShort::ItemsCountMissionViewShort(int view_kind, kite::Control* parent, core::Session* session,
                                                       std::shared_ptr<logic::MissionBase> mission)
    : MissionViewBase(view_kind, parent, session, mission), impl_(std::make_unique<Impl>()) {
  const std::string slot_path = view_id + "/task-slot-control";
  impl_->task_slot = std::make_shared<MissionTaskSlotControl>(*this, slot_path);
  impl_->task_slot->hide_background();
  impl_->position_holder =
      create_control_position_holder(*impl_->task_slot, slot_path, kite::common_property_manager_id);
  // The task card says what to do; the complete card what was done, unless
  // the level was given up.
  if (view_kind == mission_view_level_task) {
    impl_->task_slot->set_text(kite::skin()->text(view_id + "/mission-started"));
  } else if (view_kind == mission_view_level_complete) {
    // A null mission counts as not stopped, so the finished text is shown for it.
    if (mission && mission->is_stopped())
      impl_->task_slot->hide();
    else
      impl_->task_slot->set_text(kite::skin()->text(view_id + "/mission-finished"));
  }
}

ItemsCountMissionViewShort::~ItemsCountMissionViewShort() = default;

void ItemsCountMissionViewShort::refresh(float) {}

// Stays 1 even when the slot is hidden, so a caller must not take the count as proof that
// something is visible.
int ItemsCountMissionViewShort::task_slots_count() const { return 1; }

std::shared_ptr<kite::Control> ItemsCountMissionViewShort::task_slot(int) const { return impl_->task_slot; }

void ItemsCountMissionViewShort::complete_tasks() {}

MissionTaskSlotControl& ItemsCountMissionViewShort::slot() const { return *impl_->task_slot; }

}  // namespace corva::tidewell::gui
