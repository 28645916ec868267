#pragma once

#include <memory>
#include <string>

#include "gui/controls/SingleTaskMissionView.hpp"

namespace corva::tidewell::gui {

// The items of one kind still to hand over, with the kind's icon.
class TookItemMissionView : public SingleTaskMissionView {
 public:
  static const std::string skin_id;

  // A mission of another class raises the invalid-mission error.
  TookItemMissionView(int view_kind, kite::Control* parent, core::Session* session,
                     const std::shared_ptr<logic::MissionBase>& mission);
};

}  // namespace corva::tidewell::gui
