/*
 * Shows a mission with several item kinds through the task list base, giving it the checked
 * mission, the skin path and the icon parameter.
 */
#include "gui/controls/TookItemsMissionView.hpp"

#include "gui/controls/mission_view_support.hpp"
#include "logic/ItemKind.hpp"
#include "logic/TookItemsMission.hpp"

namespace corva::tidewell::gui {

const std::string TookItemsMissionView::skin_id = "root/game/interface/took-items-mission";

// The lambda turns the base's plain int back into an ItemKind to get the name for the icon path.
TookItemsMissionView::TookItemsMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                          const std::shared_ptr<logic::MissionBase>& mission)
    : TaskListMissionView(view_kind, parent, session, mission_as<logic::TookItemsMission>(mission, CORVA_HERE), skin_id,
                          "%item-id%", [](int kind) { return logic::name_of(static_cast<logic::ItemKind>(kind)); }) {}

}  // namespace corva::tidewell::gui
