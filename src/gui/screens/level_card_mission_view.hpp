#pragma once

#include <memory>
#include <string>

namespace corva::kite {
class Control;
}
namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

class MissionViewBase;

// The mission view of a level card: made by the mission view creator as a
// child of the card's root control and of its size, with its task slots on
// the points under card_skin_id + "/mission-control-arranger". A card without
// a mission has no view; a mission kind without a view raises the creator's
// error.
std::shared_ptr<MissionViewBase> make_level_card_mission_view(kite::Control& root, core::Session& session,
                                                              int view_kind, const std::string& card_skin_id,
                                                              const std::shared_ptr<logic::MissionBase>& mission);

}  // namespace corva::tidewell::gui
