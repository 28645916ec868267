/*
 * Shows a mission that counts served customers of whatever kind, leaving the slot, its text and
 * its completion to the single task base; no icon is set here, as there is no kind to show.
 */
#include "gui/controls/ServedCustomersMissionView.hpp"

#include "gui/controls/mission_view_support.hpp"
#include "logic/ServedCustomersMission.hpp"

namespace corva::tidewell::gui {

const std::string ServedCustomersMissionView::skin_id = "root/game/interface/served-customers-mission";

ServedCustomersMissionView::ServedCustomersMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                                      const std::shared_ptr<logic::MissionBase>& mission)
    : SingleTaskMissionView(view_kind, parent, session, mission, skin_id,
                            progress_of(mission_as<logic::ServedCustomersMission>(mission, CORVA_HERE), &logic::ServedCustomersMission::served)) {}

}  // namespace corva::tidewell::gui
