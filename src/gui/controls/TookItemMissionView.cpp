/*
 * Builds the view of a mission that counts taken items of one kind: the base reads the target and
 * the taken count through the reader made here, and the constructor then adds the icon named after
 * the mission's item kind.
 */
#include "gui/controls/TookItemMissionView.hpp"

#include "engine/MemoryImage.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "logic/ItemKind.hpp"
#include "logic/TookItemMission.hpp"

namespace corva::tidewell::gui {

const std::string TookItemMissionView::skin_id = "root/game/interface/took-item-mission";

TookItemMissionView::TookItemMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                        const std::shared_ptr<logic::MissionBase>& mission)
    : SingleTaskMissionView(view_kind, parent, session, mission, skin_id,
                            progress_of(mission_as<logic::TookItemMission>(mission, CORVA_HERE), &logic::TookItemMission::taken)) {
  // The class was checked by mission_as above, before the base was built, so a static cast is
  // enough.
  const auto typed = std::static_pointer_cast<logic::TookItemMission>(mission);
  slot().set_icon(task_icon(skin_id + "/task-slot-control/icon", "%item-id%", logic::name_of(typed->item_kind())));
}

}  // namespace corva::tidewell::gui
