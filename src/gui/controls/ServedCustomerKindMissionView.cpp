/*
 * Builds the view of a mission that counts served customers of one kind: the constructor gives the
 * base class a reader for the target and the served count, then puts the icon of the mission's
 * kind on the slot the base has made.
 */
#include "gui/controls/ServedCustomerKindMissionView.hpp"

#include "engine/MemoryImage.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ServedCustomerKindMission.hpp"

namespace corva::tidewell::gui {

const std::string ServedCustomerKindMissionView::skin_id = "root/game/interface/served-customer-kind-mission";

ServedCustomerKindMissionView::ServedCustomerKindMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                                            const std::shared_ptr<logic::MissionBase>& mission)
    : SingleTaskMissionView(view_kind, parent, session, mission, skin_id,
                            progress_of(mission_as<logic::ServedCustomerKindMission>(mission, CORVA_HERE), &logic::ServedCustomerKindMission::served)) {
  // mission_as has already turned away a mission of another class while the base's arguments were
  // built, so this cast needs no check of its own.
  const auto typed = std::static_pointer_cast<logic::ServedCustomerKindMission>(mission);
  slot().set_icon(task_icon(skin_id + "/task-slot-control/icon", "%kind%", logic::name_of(typed->customer_kind())));
}

}  // namespace corva::tidewell::gui
