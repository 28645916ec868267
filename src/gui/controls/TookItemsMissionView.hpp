#pragma once

#include <memory>
#include <string>

#include "gui/controls/TaskListMissionView.hpp"

namespace corva::tidewell::gui {

// The items still to hand over of several kinds, one slot per kind.
class TookItemsMissionView : public TaskListMissionView {
 public:
  static const std::string skin_id;

  // A mission of another class raises the invalid-mission error.
  TookItemsMissionView(int view_kind, kite::Control* parent, core::Session* session,
                      const std::shared_ptr<logic::MissionBase>& mission);
};

}  // namespace corva::tidewell::gui
