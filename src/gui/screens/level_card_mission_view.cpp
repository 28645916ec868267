/*
 * Builds a card's mission view in a fixed order: create it, give it the card's size, complete its
 * tasks if needed, then arrange it.
 */
#include "gui/screens/level_card_mission_view.hpp"

#include "gui/controls/MissionControlArranger.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/MissionViewCreator.hpp"

namespace corva::tidewell::gui {

std::shared_ptr<MissionViewBase> make_level_card_mission_view(kite::Control& root, core::Session& session,
                                                              int view_kind, const std::string& card_skin_id,
                                                              const std::shared_ptr<logic::MissionBase>& mission) {
  if (!mission) return nullptr;
  std::shared_ptr<MissionViewBase> view = MissionViewCreator().create(view_kind, &root, &session, mission);
  view->set_dimensions(root.dimensions());
  // Only the level complete card shows its tasks as done; other kinds keep the state the view was
  // created with.
  if (view_kind == mission_view_level_complete) view->complete_tasks();
  MissionControlArranger(card_skin_id + "/mission-control-arranger", view).arrange();
  return view;
}

}  // namespace corva::tidewell::gui
