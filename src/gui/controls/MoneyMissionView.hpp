#pragma once

#include <memory>
#include <string>

#include "gui/controls/SingleTaskMissionView.hpp"

namespace corva::tidewell::gui {

// The money still to earn; done once the mission's sum reaches its target.
class MoneyMissionView : public SingleTaskMissionView {
 public:
  static const std::string skin_id;

  // A mission of another class raises the invalid-mission error.
  MoneyMissionView(int view_kind, kite::Control* parent, core::Session* session,
                  const std::shared_ptr<logic::MissionBase>& mission);
};

}  // namespace corva::tidewell::gui
