#pragma once

#include <optional>
#include <string>

#include "corva/math/Rectangle2.hpp"
#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::gui {

// A mission view of a search level: besides showing the mission it is told
// of every item the player takes and says where the counter of an item lies,
// so that the panel can fly coins to it. Main thread only.
class SearchingMissionViewBase : public MissionViewBase {
 public:
  using MissionViewBase::MissionViewBase;

  // An item of this id was taken in the scene.
  virtual void on_item_taken(const std::string& item_id) = 0;
  // Where the counter of the task that counts the id lies, relative to the
  // view; none when no task counts it (an item the mission does not ask for
  // can still be taken: it has no counter to fly to).
  virtual std::optional<math::Rectangle2<int>> item_toolbar_bounds(const std::string& item_id) const = 0;
};

}  // namespace corva::tidewell::gui
