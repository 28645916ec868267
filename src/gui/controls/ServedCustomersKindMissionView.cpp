/*
 * Shows a mission with several customer kinds by handing the checked mission to the task list
 * base, which builds and refreshes the slots from the path, icon parameter and naming function
 * given here.
 */
#include "gui/controls/ServedCustomersKindMissionView.hpp"

#include "gui/controls/mission_view_support.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ServedCustomersKindMission.hpp"

namespace corva::tidewell::gui {

const std::string ServedCustomersKindMissionView::skin_id = "root/game/interface/served-customers-kind-mission";

// The base knows a kind only as an int, so the lambda turns it back into a CustomerKind before
// asking for its name.
ServedCustomersKindMissionView::ServedCustomersKindMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                                              const std::shared_ptr<logic::MissionBase>& mission)
    : TaskListMissionView(view_kind, parent, session, mission_as<logic::ServedCustomersKindMission>(mission, CORVA_HERE), skin_id,
                          "%customer-kind%", [](int kind) { return logic::name_of(static_cast<logic::CustomerKind>(kind)); }) {}

}  // namespace corva::tidewell::gui
