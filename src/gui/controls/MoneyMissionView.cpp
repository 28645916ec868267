/*
 * Adapts the single-task mission view to a money mission, handing the base class a fixed skin node
 * and a progress reading built from the mission's `earned`.
 */
#include "gui/controls/MoneyMissionView.hpp"

#include "gui/controls/mission_view_support.hpp"
#include "logic/MoneyMission.hpp"

namespace corva::tidewell::gui {

const std::string MoneyMissionView::skin_id = "root/game/interface/money-mission";

MoneyMissionView::MoneyMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                  const std::shared_ptr<logic::MissionBase>& mission)
    : SingleTaskMissionView(view_kind, parent, session, mission, skin_id,
                            progress_of(mission_as<logic::MoneyMission>(mission, CORVA_HERE), &logic::MoneyMission::earned)) {}

}  // namespace corva::tidewell::gui
