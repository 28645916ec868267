#pragma once

#include <memory>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

// The kinds of view a mission is shown in: the level task card, the level
// complete card and the in-game panel.
inline constexpr int mission_view_level_task = 0;
inline constexpr int mission_view_level_complete = 1;
inline constexpr int mission_view_panel = 2;

// A control that shows a level's mission as task slots, one per task, and
// keeps their texts in step with the mission. It has no skin of its own: it
// sits at (0, 0) in its parent and whoever asked for it sizes it. Built by
// MissionViewCreator; main thread only.
class MissionViewBase : public kite::Control {
 public:
  // Becomes a child of `parent`; the view kind and the mission are the
  // subclasses' to use.
  MissionViewBase(int view_kind, kite::Control* parent, core::Session* session,
                  std::shared_ptr<logic::MissionBase> mission);
  ~MissionViewBase() override;

  // Brings the task slots in step with the mission; called once per update.
  virtual void refresh(float dt) = 0;
  virtual int task_slots_count() const = 0;
  // 0 <= index < task_slots_count().
  virtual std::shared_ptr<kite::Control> task_slot(int index) const = 0;
  // Shows every task slot as complete at once.
  virtual void complete_tasks() = 0;

 protected:
  core::Session* session() const;

 private:
  core::Session* session_;
};

}  // namespace corva::tidewell::gui
