#pragma once

#include <memory>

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

// Picks and builds the mission view of a view kind (0 the level task card,
// 1 the level complete card, 2 the in-game panel) for a mission's kind. The
// table of creators is the process's and is filled by the first creator.
// Main thread only.
class MissionViewCreator {
 public:
  MissionViewCreator();
  ~MissionViewCreator();
  MissionViewCreator(const MissionViewCreator&) = delete;
  MissionViewCreator& operator=(const MissionViewCreator&) = delete;

  // The new view is a child of `parent`. An unknown view kind raises
  // "Attempt to create mission view by invalid view kind"; a mission kind
  // without a view (the time mission), or no mission at all, raises
  // "Attempt to create mission view by non-existent mission kind".
  std::shared_ptr<MissionViewBase> create(int view_kind, kite::Control* parent, core::Session* session,
                                          const std::shared_ptr<logic::MissionBase>& mission) const;
};

}  // namespace corva::tidewell::gui
