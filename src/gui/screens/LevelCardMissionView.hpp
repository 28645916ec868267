#pragma once

#include <functional>
#include <memory>
#include <string>

namespace corva::kite {
class Control;
}

namespace corva::tidewell::gui {

// What the level cards need of the level's mission view: the view itself
// is made by the card's creator, which knows the level and its mission.
class LevelCardMissionView {
 public:
  virtual ~LevelCardMissionView() = default;
  virtual void update(float dt) = 0;
};

// The kinds of view a card asks for.
inline constexpr int mission_view_task = 0;
inline constexpr int mission_view_completed = 1;

// Makes the mission view of the given kind as a child of the card's root
// control, sized to it, with its slots placed by the arranger node of the
// card's skin; a completed view shows the mission's tasks done. An empty
// factory leaves the card without a mission view.
using LevelCardMissionViewFactory = std::function<std::shared_ptr<LevelCardMissionView>(
    kite::Control& parent, int view_kind, const std::string& arranger_path)>;

}  // namespace corva::tidewell::gui
